// Dialog creation shared by dialog boxes and message boxes.
#pragma once

#include "DialogState.h"
#include "Window.h"

namespace platform::user {

enum class DialogMode { Modeless, Modal };

// Creates the dialog and its controls, sends WM_INITDIALOG and traces it.
// Not shown yet unless the template says WS_VISIBLE and it is modeless.
HWND createDialog(
    HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent, DLGPROC proc, LPARAM param, DialogMode mode);
// Runs a created modal dialog to its end; returns the EndDialog code.
int runModalDialog(HWND dialog, HWND owner);

} // namespace platform::user
