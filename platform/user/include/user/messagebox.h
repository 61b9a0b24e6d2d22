// Message boxes: a modal box owned by the given window (its owner is
// disabled while it is up) with the buttons and icon of the style. Returns
// IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE; Escape and Close
// give IDCANCEL where there is a Cancel button, IDOK for MB_OK, and nothing
// otherwise. Enter presses the default button (MB_DEFBUTTONn). Traced as
// "msgbox"; the message box hook of user/loop.h may answer instead. Once the
// session is ending (base/SessionEnd.h) no box shows and the result is 0.
#pragma once

#include "user/window.h"

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
