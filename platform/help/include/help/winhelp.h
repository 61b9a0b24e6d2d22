// Windows Help: WinHelp opens a help viewer window on a help file and shows a
// topic in it. The viewers belong to the window at the top of the owner chain
// of hWnd (the main window, for help asked from one of its dialogs): one
// viewer per help file, reused by a later call on the same file, closed when
// that window is destroyed. HELP_QUIT closes every viewer of the program.
// GUI thread only.
#pragma once

#include "kernel/wintypes.h"

constexpr UINT HELP_CONTEXT = 1;
constexpr UINT HELP_QUIT = 2;
constexpr UINT HELP_INDEX = 3;
constexpr UINT HELP_CONTENTS = 3;
constexpr UINT HELP_HELPONHELP = 4;

// lpszHelpFile is a DOS path. HELP_CONTEXT shows the topic with context
// number dwData (the contents topic, with a notice, when the file has no such
// topic); HELP_INDEX the contents topic; HELP_HELPONHELP the viewer's own
// topic on using help. Returns FALSE when the command is unknown, hWnd is no
// window, or the help file cannot be read; the viewer then says why.
BOOL WinHelp(HWND hWnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData);
