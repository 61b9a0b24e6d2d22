#include "SysColors.h"

#include "Window.h"
#include "user/loop.h"
#include "user/system.h"

#include <QApplication>

#include <array>
#include <optional>

using namespace platform::user;

namespace {

// Colours set with SetSysColors; the rest follow the desktop's palette.
std::array<std::optional<COLORREF>, COLOR_COUNT>& overrides()
{
    static std::array<std::optional<COLORREF>, COLOR_COUNT> instance;
    return instance;
}

// The flag is needed because 0 is a real colour, black, and cannot mean unset.
struct DialogColors {
    bool set = false;
    COLORREF background = 0;
    COLORREF text = 0;
};

DialogColors& dialogColors()
{
    static DialogColors instance;
    return instance;
}

COLORREF fromQColor(const QColor& c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// The palette is fetched on every call, so a change of it shows without any cache to refresh.
// Several indices share one role, and an index without a case gives 0, black.
COLORREF paletteColor(int index)
{
    QPalette p = QApplication::palette();
    switch (index) {
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
        return fromQColor(p.color(QPalette::Button));
    case COLOR_BACKGROUND:
    case COLOR_APPWORKSPACE:
        return fromQColor(p.color(QPalette::Dark));
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
        return fromQColor(p.color(QPalette::Highlight));
    case COLOR_INACTIVECAPTION:
        return fromQColor(p.color(QPalette::Inactive, QPalette::Window));
    case COLOR_WINDOW:
        return fromQColor(p.color(QPalette::Base));
    case COLOR_WINDOWFRAME:
        return fromQColor(p.color(QPalette::Shadow));
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
        return fromQColor(p.color(QPalette::Text));
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
        return fromQColor(p.color(QPalette::HighlightedText));
    case COLOR_BTNSHADOW:
        return fromQColor(p.color(QPalette::Mid));
    case COLOR_GRAYTEXT:
        return fromQColor(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT:
        return fromQColor(p.color(QPalette::ButtonText));
    case COLOR_INACTIVECAPTIONTEXT:
        return fromQColor(p.color(QPalette::Inactive, QPalette::WindowText));
    case COLOR_BTNHIGHLIGHT:
        return fromQColor(p.color(QPalette::Light));
    default:
        return 0;
    }
}

} // namespace

namespace platform::user {

QColor toQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Each handle is looked up just before its message, since the handler of an earlier window may
// have destroyed later ones.
void broadcastSysColorChange()
{
    for (HWND hwnd : allWindows()) {
        Window* w = findWindow(hwnd);
        if (w != nullptr && w->isTopLevel())
            SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    }
}

// Tells an overridden colour from a palette one, which GetSysColor cannot. An index out of range
// also gives nullopt.
std::optional<COLORREF> sysColorOverride(int index)
{
    if (index < 0 || index >= COLOR_COUNT)
        return std::nullopt;
    return overrides()[static_cast<std::size_t>(index)];
}

bool dialogColorsSet()
{
    return dialogColors().set;
}

void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

QPalette dialogPalette()
{
    QPalette palette = QApplication::palette();
    const DialogColors& colors = dialogColors();
    if (colors.set) {
        QColor background = toQColor(colors.background);
        QColor text = toQColor(colors.text);
        palette.setColor(QPalette::Window, background);
        setEnabledColor(palette, QPalette::WindowText, text);
        palette.setColor(QPalette::Button, background);
        setEnabledColor(palette, QPalette::ButtonText, text);
    }
    return palette;
}

// Only stores the pair: palettes handed out earlier do not change, and no window is told.
void setDialogColors(COLORREF background, COLORREF text)
{
    dialogColors() = DialogColors { true, background, text };
}

void resetDialogColors()
{
    dialogColors() = DialogColors {};
}

} // namespace platform::user

// An index out of range gives 0, which is also the value of black.
COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    if (const auto& value = overrides()[static_cast<std::size_t>(index)])
        return *value;
    return paletteColor(index);
}

// A bad count or missing array is refused before anything is stored. A single index out of range
// is skipped and the rest still apply, with TRUE as the result.
BOOL SetSysColors(int count, const int* indices, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (indices == nullptr || colors == nullptr)))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT)
            overrides()[static_cast<std::size_t>(indices[i])] = colors[i];
    }
    // Sent once after the loop, so that a window asking for colours in its handler sees the
    // complete new set.
    broadcastSysColorChange();
    return TRUE;
}

// The offset keeps 0 free to mean no brush: index 0 gives 1, and an index out of range gives 0.
HBRUSH GetSysColorBrush(int index)
{
    // A system colour's brush is named by its index plus one, as a window
    // class's background brush may be.
    return (index >= 0 && index < COLOR_COUNT) ? static_cast<HBRUSH>(index + 1) : 0;
}
