// The filter that sees every input event of the program before Qt delivers
// it: it refuses input to disabled top-level windows (a modal dialog's
// owner), offers keys to the pre-translate hook and to the dialog manager,
// opens menus by their mnemonics, and turns desktop palette changes into
// WM_SYSCOLORCHANGE.
#pragma once

#include "kernel/wintypes.h"

#include <Qt>

namespace platform::user {

void installInputFilter();
// Modifiers of the key being handled now, or the keyboard's.
Qt::KeyboardModifiers currentModifiers();
// The virtual key of a Qt key; 0 when it has none.
WORD virtualKeyOf(int qtKey);

} // namespace platform::user
