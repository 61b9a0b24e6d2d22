// The classic grey three-dimensional look that the 3-D controls library
// (ctl3dv2.dll) gives dialogs and their controls, through the table of
// user/look3d.h.
#pragma once

#include "user/types.h"

namespace platform::user {

// Gives a dialog the 3-D look as it is created, once the library asked for
// it for every dialog.
void applyAutoLook3d(HWND dialog);

} // namespace platform::user
