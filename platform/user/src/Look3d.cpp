// The three-dimensional look: the classic style with grey faces, raised
// buttons and sunken edits and lists, given to dialogs and their controls.
// The flat look is the desktop's own style.
#include "AutoLook3d.h"

#include "SysColors.h"
#include "Window.h"
#include "WindowClass.h"
#include "user/look3d.h"
#include "user/styles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

using namespace platform::user;

namespace {

// Whether new dialogs get the look unasked, and the one style object shared by the widgets that
// have it.
struct LookState {
    bool autoLook = false;
    QStyle* style = nullptr; // owned by the application object
};

LookState& lookState()
{
    static LookState instance;
    return instance;
}

// Creates the style on first use. The Windows style can be missing from a Qt installation, while
// Fusion is built into Qt Widgets. As a child of the application object the style is destroyed
// with it.
QStyle* style3d()
{
    LookState& s = lookState();
    if (s.style == nullptr) {
        s.style = QStyleFactory::create(QStringLiteral("Windows"));
        if (s.style == nullptr)
            s.style = QStyleFactory::create(QStringLiteral("Fusion"));
        s.style->setParent(QCoreApplication::instance());
    }
    return s.style;
}

QPalette palette3d()
{
    QPalette palette = style3d()->standardPalette();
    auto apply = [&palette](int index, std::initializer_list<QPalette::ColorRole> roles) {
        if (auto color = sysColorOverride(index)) {
            for (QPalette::ColorRole role : roles)
                palette.setColor(role, toQColor(*color));
        }
    };
    // Text colours are those of enabled controls; disabled ones stay grey.
    auto applyText = [&palette](int index, std::initializer_list<QPalette::ColorRole> roles) {
        if (auto color = sysColorOverride(index)) {
            for (QPalette::ColorRole role : roles)
                setEnabledColor(palette, role, toQColor(*color));
        }
    };
    apply(COLOR_BTNFACE, { QPalette::Button, QPalette::Window });
    apply(COLOR_BTNSHADOW, { QPalette::Mid, QPalette::Dark });
    apply(COLOR_BTNHIGHLIGHT, { QPalette::Light });
    applyText(COLOR_BTNTEXT, { QPalette::ButtonText, QPalette::WindowText });
    apply(COLOR_WINDOW, { QPalette::Base });
    applyText(COLOR_WINDOWTEXT, { QPalette::Text });
    return palette;
}

// Other classes get 0, which no mask can match, so they keep their look even under LOOK_ALL.
DWORD kindMask(ClassKind kind)
{
    switch (kind) {
    case ClassKind::Button:
        return LOOK_BUTTON;
    case ClassKind::ListBox:
        return LOOK_LISTBOX;
    case ClassKind::Edit:
        return LOOK_EDIT;
    case ClassKind::ComboBox:
        return LOOK_COMBOBOX;
    case ClassKind::Static:
        return LOOK_STATIC;
    default:
        return 0;
    }
}

// A null style means the flat look. The look3d flag is how clearLook3d and refreshLook3d later
// find the windows to change.
void giveLook(Window& w, QStyle* style, const QPalette& palette)
{
    w.look3d = style != nullptr;
    for (QWidget* widget : { w.frame.data(), w.client.data() }) {
        if (widget == nullptr)
            continue;
        // A style set again is polished again: only a change is made.
        const bool ownStyle = widget->testAttribute(Qt::WA_SetStyle);
        // A style is set when the widget has none of its own or a different one; a null style is
        // set only to take an own one away.
        if (style != nullptr ? !ownStyle || widget->style() != style : ownStyle)
            widget->setStyle(style);
        // Set even when the style stays, because the colours may have changed without it.
        widget->setPalette(palette);
    }
}

void give3dLook(Window& w, const QPalette& palette)
{
    giveLook(w, style3d(), palette);
}

// An empty palette lets a control inherit its colours again; a dialog gets the dialog palette
// explicitly.
void giveFlatLook(Window& w)
{
    giveLook(w, nullptr, w.dialog != nullptr ? dialogPalette() : QPalette());
}

// The dialog itself takes the look whatever the mask says; the mask chooses among its direct
// children by class. Anything but a live dialog is ignored.
void setDialogLook3d(HWND dialog, DWORD mask)
{
    Window* w = findWindow(dialog);
    if (w == nullptr || w->dialog == nullptr)
        return;
    const QPalette palette = palette3d();
    give3dLook(*w, palette);
    for (HWND child : w->children) {
        Window* c = findWindow(child);
        if (c != nullptr && (kindMask(c->windowClass->kind) & mask) != 0)
            give3dLook(*c, palette);
    }
}

void setAutoLook3d(BOOL on)
{
    lookState().autoLook = on != FALSE;
}

// The automatic look goes off too, or the next dialog created would come up in 3-D again.
void clearLook3d()
{
    lookState().autoLook = false;
    for (HWND hwnd : allWindows()) {
        if (Window* w = findWindow(hwnd); w != nullptr && w->look3d)
            giveFlatLook(*w);
    }
}

// Builds the palette anew from the present overrides and hands it to the windows that have the
// look; giveLook leaves their style untouched.
void refreshLook3d()
{
    const QPalette palette = palette3d();
    for (HWND hwnd : allWindows()) {
        if (Window* w = findWindow(hwnd); w != nullptr && w->look3d)
            give3dLook(*w, palette);
    }
}

// The functions are matched to the table's members by position, so their order must follow
// OmbreloLookHooks.
const OmbreloLookHooks kHooks { setDialogLook3d, setAutoLook3d, clearLook3d, refreshLook3d };

} // namespace

namespace platform::user {

void applyAutoLook3d(HWND dialog)
{
    if (lookState().autoLook)
        setDialogLook3d(dialog, LOOK_ALL);
}

} // namespace platform::user

// The table is a constant of static lifetime, so the caller may keep the pointer and must not free
// it.
extern "C" const OmbreloLookHooks* OmbreloLookHooksTable()
{
    return &kHooks;
}
