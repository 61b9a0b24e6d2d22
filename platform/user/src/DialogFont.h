// Fonts of dialog templates and the dialog units they define.
#pragma once

#include <QFont>

#include <string>

namespace platform::user {

// The template's font, with a metric-compatible substitute for the classic
// sans fonts ("MS Sans Serif", "Helv", "MS Shell Dlg"), sized in points at
// 96 dots an inch.
QFont templateFont(const std::string& name, int pointSize);

struct BaseUnits {
    int x = 0; // average width of a-z and A-Z, rounded: 4 horizontal units
    int y = 0; // height: 8 vertical units
};
BaseUnits baseUnitsOf(const QFont& font);

// Dialog units to pixels.
inline int unitsToPixelsX(int units, const BaseUnits& base)
{
    return (units * base.x + 2) / 4;
}
inline int unitsToPixelsY(int units, const BaseUnits& base)
{
    return (units * base.y + 4) / 8;
}

} // namespace platform::user
