#include "InputFilter.h"

#include "Control.h"
#include "Loop.h"
#include "Menu.h"
#include "SysColors.h"
#include "Window.h"
#include "user/dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace platform::user {
namespace {

struct KeyState {
    bool active = false;
    Qt::KeyboardModifiers modifiers;
};

KeyState& keyState()
{
    static KeyState instance;
    return instance;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// The nearest dialog that holds hwnd (hwnd itself included).
HWND dialogOf(HWND hwnd)
{
    for (Window* w = findWindow(hwnd); w != nullptr; w = w->isChild() ? findWindow(w->parent) : nullptr) {
        if (w->dialog != nullptr)
            return w->hwnd;
    }
    return 0;
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool handleKey(HWND hwnd, QKeyEvent* event);
    bool helpInMenu(QWidget* menu, QKeyEvent* event);
    void menuBarLostFocus(QMenuBar* bar, QFocusEvent* event);
};

// F1 on a highlighted menu item reaches the window as it would with the
// menu closed, while the item is still the one selected, so that its help
// opens; then the menus close.
bool InputFilter::helpInMenu(QWidget* menu, QKeyEvent* event)
{
    HWND hwnd = topLevelOf(windowOfWidget(menu));
    if (hwnd == 0)
        return false;
    handleKey(hwnd, event);
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return true;
}

// The menu bar gives the keyboard back when the user leaves it (Escape, or
// a click elsewhere) after a menu was opened from the keyboard: the menu
// loop is over as when a menu closes.
void InputFilter::menuBarLostFocus(QMenuBar* bar, QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget() != nullptr)
        return;
    if (HWND hwnd = topLevelOf(windowOfWidget(bar)); hwnd != 0)
        SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(MENUSELECT_CLOSED, 0));
}

bool InputFilter::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && object == QCoreApplication::instance()) {
        broadcastSysColorChange();
        return false;
    }
    if (event->type() == QEvent::FocusOut && qobject_cast<QMenuBar*>(object) != nullptr) {
        menuBarLostFocus(static_cast<QMenuBar*>(object), static_cast<QFocusEvent*>(event));
        return false;
    }
    if (!isInput(event->type()) || !object->isWidgetType())
        return false;
    // Posted messages are taken before input: one posted before this input
    // came through (the notification of a play that the key before stopped)
    // is handled first, though Qt had queued both keys at once.
    dispatchPostedMessages();
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::KeyPress && qobject_cast<QMenu*>(widget) != nullptr
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
        return helpInMenu(widget, static_cast<QKeyEvent*>(event));
    // Menus and drop-down lists run their own keyboard and mouse handling.
    if (qobject_cast<QMenuBar*>(widget) != nullptr || widget->window()->windowType() == Qt::Popup)
        return false;
    HWND hwnd = windowOfWidget(widget);
    if (hwnd == 0)
        return false;
    if (!IsWindowEnabled(topLevelOf(hwnd))) {
        if (event->type() == QEvent::MouseButtonPress)
            activateEnabledPopup(topLevelOf(hwnd));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys are the window system's: no Qt shortcut (a button's own
        // mnemonic) acts behind the dialog manager's back.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key that a widget ignores travels up to its parents through this
    // filter again; it is handled once, when it reaches the focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr ? widget != focus : !widget->isWindow())
        return false;
    return handleKey(hwnd, static_cast<QKeyEvent*>(event));
}

bool InputFilter::handleKey(HWND hwnd, QKeyEvent* event)
{
    WORD vk = virtualKeyOf(event->key());
    if (vk == 0)
        return false;
    KeyState& state = keyState();
    KeyState saved = state;
    state.active = true;
    state.modifiers = event->modifiers();
    bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    MSG msg { GetFocus() != 0 ? GetFocus() : hwnd, static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, 0, 0, {} };
    bool handled = false;
    if (const PreTranslateProc& hook = preTranslateHook())
        handled = hook(msg) != FALSE;
    if (!handled) {
        if (HWND dialog = dialogOf(msg.hwnd); dialog != 0)
            handled = IsDialogMessage(dialog, &msg) != FALSE;
    }
    if (!handled && alt && vk >= 'A' && vk <= 'Z')
        handled = openMenuByMnemonic(topLevelOf(msg.hwnd), QChar(vk));
    if (!handled && vk == VK_F10 && event->modifiers() == Qt::NoModifier)
        handled = openFirstMenu(topLevelOf(msg.hwnd));
    state = saved;
    return handled;
}

} // namespace

void installInputFilter()
{
    static InputFilter* filter = nullptr;
    if (filter == nullptr && QCoreApplication::instance() != nullptr) {
        filter = new InputFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

Qt::KeyboardModifiers currentModifiers()
{
    const KeyState& state = keyState();
    return state.active ? state.modifiers : QGuiApplication::queryKeyboardModifiers();
}

WORD virtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WORD>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_Pause:
        return VK_PAUSE;
    default:
        return 0;
    }
}

} // namespace platform::user
