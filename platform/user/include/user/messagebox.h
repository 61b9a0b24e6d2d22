// Message boxes: a modal box owned by the given window (its owner is
// disabled while it is up) with the buttons and icon of the style. Returns
// IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE; Escape and Close
// give IDCANCEL where there is a Cancel button (IDOK for MB_OK). Traced as
// "msgbox".
#pragma once

#include "user/window.h"

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
// Sounds the alert of the style.
BOOL MessageBeep(UINT style);
