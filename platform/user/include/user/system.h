// System-wide state of the window system: colours, cursors and icons.
#pragma once

#include "user/window.h"

#include <array>

// System colours. SetSysColors changes them for the process and sends
// WM_SYSCOLORCHANGE to every top-level window.
COLORREF GetSysColor(int index);
BOOL SetSysColors(int count, const int* indices, const COLORREF* colors);
HBRUSH GetSysColorBrush(int index);

// Cursors. The standard ones: LoadCursor(0, IDC_...). SetCursor changes the
// cursor of the whole program (the wait cursor shows over every window) and
// returns the previous one; IDC_ARROW (or 0) gives every window its own again.
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCSTR const IDC_SIZE = MAKEINTRESOURCE(32640);
inline LPCSTR const IDC_HELP = MAKEINTRESOURCE(32651);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Icons: 32 x 32 pictures in the 16 colours of the standard palette. Each row
// is 32 characters: '0'-'9' and 'A'-'F' a palette index (0 black, 7 light
// grey, 8 dark grey, 15 white, 9-14 the bright colours), ' ' or '.' clear.
struct IconImage {
    std::array<const char*, 32> rows;
};
inline LPCSTR const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline LPCSTR const IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCSTR const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCSTR const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR const IDI_ASTERISK = MAKEINTRESOURCE(32516);
void RegisterIcon(HINSTANCE instance, UINT id, const IconImage& image);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// The small and large icons of a top-level window (WM_SETICON of later
// systems); 0 removes it.
HICON SetWindowIcon(HWND hwnd, HICON icon);
