// What a dialog window keeps beside the window itself.
#pragma once

#include "user/dialog.h"

#include <QFont>

class QEventLoop;

namespace platform::user {

class DialogState {
public:
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0; // DWL_MSGRESULT
    LONG_PTR user = 0;      // DWL_USER
    UINT templateId = 0;
    QFont font;
    int baseUnitX = 4;  // pixels per 4 horizontal dialog units
    int baseUnitY = 8;  // pixels per 8 vertical dialog units
    WORD defaultId = 0; // DM_GETDEFID; 0 when none
    bool modal = false;
    bool alert = false; // a message box
    bool ended = false;
    int result = 0;
    QEventLoop* loop = nullptr;
};

} // namespace platform::user
