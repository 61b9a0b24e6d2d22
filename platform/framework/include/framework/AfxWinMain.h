// The program's start-up. Programs link the target ombrelo_framework_main,
// whose main() calls AfxWinMain; a program has no main of its own. In order:
//   1. creates the Qt application;
//   2. registers AfxProgramResources() for the program's instance;
//   3. binds the program's declared imports with the kernel's loader; when a
//      library or an ordinal is missing it shows the loader's error text in a
//      message box and returns 1 without running the application;
//   4. sets the application object's names, instance, m_lpCmdLine (the
//      arguments after the program's name, joined by single blanks) and
//      m_nCmdShow;
//   5. InitInstance; when it returns FALSE, destroys any main window and
//      returns ExitInstance's result; otherwise Run (the message loop until the
//      main window is gone, then ExitInstance) gives the exit code.
// Exactly one CWinApp object must exist (a global of the program).
#pragma once

int AfxWinMain(int argc, char** argv);
