// System colours and the dialog colours of the program.
#pragma once

#include "user/types.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace platform::user {

QColor toQColor(COLORREF color);
// Sends WM_SYSCOLORCHANGE to every top-level window.
void broadcastSysColorChange();
// Sets a colour role of an enabled control, active or not; a disabled
// control keeps the palette's own disabled colour for it, so that it is
// drawn disabled whatever colours the program chose.
void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);
// The palette dialogs and message boxes get: the desktop's, or the one
// made from setDialogColors.
QPalette dialogPalette();
bool dialogColorsSet();
// A colour set with SetSysColors, if any.
std::optional<COLORREF> sysColorOverride(int index);

} // namespace platform::user
