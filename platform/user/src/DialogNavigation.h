// The dialog manager's focus moves, shared by dialog creation and its
// keyboard handling.
#pragma once

#include "kernel/wintypes.h"

#include <vector>

namespace platform::user {

// The controls of a dialog in tab order.
std::vector<HWND> controlsOf(HWND dialog);
// The first control with a tab stop that can take the focus, or 0.
HWND firstTabStop(HWND dialog);
// The control the dialog's focus is in (the focus may be inside a control
// made of several widgets).
HWND focusedControl(HWND dialog);
// Selects a single-line edit's whole text.
void selectEditText(HWND control);
// The dialog manager's own focus moves select an edit's whole text, so that
// what the user types next replaces it.
void focusControl(HWND control);
// Cancel, unless the dialog's Cancel button is disabled.
void pressCancel(HWND dialog);

} // namespace platform::user
