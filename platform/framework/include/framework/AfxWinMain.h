// The program's start-up. Programs link the target ombrelo_framework_main,
// whose main() creates the Qt application and calls AfxRunProgram with the
// program's AfxProgramResources(); a program has no main of its own. Where
// an X display is there (XWayland on a Wayland session too) the program runs
// on it, so that it places its own windows, unless QT_QPA_PLATFORM names
// another platform. Its windows belong to the desktop entry that
// AfxDesktopEntryName() names (ombrelo_add_desktop_identity in the build).
// AfxRunProgram, in order:
//   1. registers the resources for the program's instance;
//   2. sets the application object's instance and the names that derive
//      from the program file (exe name, profile, help file, application name);
//   3. binds the program's declared imports with the kernel's loader; when a
//      library or an ordinal is missing it shows the loader's error text in a
//      message box (captioned with the application name) and returns 1
//      without running the application;
//   4. sets m_lpCmdLine (the arguments after the program's name, joined by
//      single blanks) and m_nCmdShow;
//   5. InitInstance; when it returns FALSE, destroys any main window and
//      returns ExitInstance's result; otherwise Run (the message loop until the
//      main window is gone, then ExitInstance) gives the exit code.
// Exactly one CWinApp object must exist (a global of the program); without
// one AfxRunProgram returns 1.
#pragma once

#include "framework/resources.h"

int AfxWinMain(int argc, char** argv);
// Defined by the build for each program: its desktop entry's name.
const char* AfxDesktopEntryName();
int AfxRunProgram(int argc, char** argv, const AFX_RESOURCES& resources);
