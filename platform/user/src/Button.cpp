#include "Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace platform::user {

QWidget* Button::createWidget(Window& window, QWidget* parent)
{
    // Must come before the switch: kind() reads m_style, not the window.
    m_style = window.style;
    HWND hwnd = window.hwnd;
    switch (kind()) {
    case BS_GROUPBOX: {
        auto* box = new QGroupBox(parent);
        // A group box is drawn around its buttons, which are its siblings:
        // it must neither hide them nor take their clicks.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        m_widget = box;
        break;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new QCheckBox(parent);
        box->setTristate(kind() == BS_3STATE || kind() == BS_AUTO3STATE);
        m_button = box;
        m_widget = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false); // groups follow WS_GROUP, not the parent
        m_button = radio;
        m_widget = radio;
        break;
    }
    default: {
        auto* push = new QPushButton(parent);
        // Qt can make an auto-default button in a dialog the default one when it gets the focus.
        // Here the style alone decides.
        push->setAutoDefault(false);
        push->setDefault(kind() == BS_DEFPUSHBUTTON);
        m_button = push;
        m_widget = push;
        break;
    }
    }
    if (m_button != nullptr) {
        m_button->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        // The handler keeps the handle and looks the window up at each click, because the window
        // may be gone by then. Using m_button as context ends the connection with the widget.
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [this, hwnd] {
            // Qt has already toggled a checkable button; our state decides.
            if (Window* w = findWindow(hwnd))
                click(*w);
        });
    }
    showText(window);
    return m_widget;
}

bool Button::isPushButton() const
{
    return kind() == BS_PUSHBUTTON || kind() == BS_DEFPUSHBUTTON || kind() == BS_OWNERDRAW;
}

bool Button::isRadio() const
{
    return kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON;
}

bool Button::isGroupBox() const
{
    return kind() == BS_GROUPBOX;
}

void Button::showText(Window& window)
{
    QString text = toQt(window.text);
    if (auto* box = qobject_cast<QGroupBox*>(m_widget.data()))
        box->setTitle(text);
    else if (m_button != nullptr)
        m_button->setText(text);
}

void Button::setCheck(UINT check)
{
    // The state is stored even when there is no checkable widget to show it. Setting it on the
    // widget does not emit clicked, so this cannot lead back into click().
    m_check = check;
    if (auto* box = qobject_cast<QCheckBox*>(m_button.data())) {
        box->setCheckState(check == BST_CHECKED ? Qt::Checked
                : check == BST_INDETERMINATE    ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
    } else if (m_button != nullptr && m_button->isCheckable()) {
        m_button->setChecked(check == BST_CHECKED);
    }
}

// Walks back from the button to the nearest sibling with WS_GROUP, or to the first child, then
// forward to the next WS_GROUP. With children A (group), B, C, D (group) and C clicked, the range
// is A to C, and A and B are cleared if they are auto radio buttons.
void Button::uncheckGroupSiblings(Window& window)
{
    Window* parent = findWindow(window.parent);
    if (parent == nullptr)
        return;
    const auto& siblings = parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), window.hwnd);
    if (self == siblings.end())
        return;
    auto first = self;
    while (first != siblings.begin()) {
        Window* w = findWindow(*first);
        if (w != nullptr && (w->style & WS_GROUP) != 0)
            break;
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        Window* w = findWindow(*it);
        if (w == nullptr)
            continue;
        // The first window of the range normally carries WS_GROUP itself; without the exception
        // the loop would end before clearing anything.
        if (it != first && (w->style & WS_GROUP) != 0)
            break;
        if (*it == window.hwnd || w->control == nullptr)
            continue;
        auto* other = dynamic_cast<Button*>(w->control.get());
        if (other != nullptr && other->kind() == BS_AUTORADIOBUTTON)
            other->setCheck(BST_UNCHECKED);
    }
}

bool Button::click(Window& window)
{
    HWND hwnd = window.hwnd;
    if (!IsWindowEnabled(hwnd)) {
        setCheck(m_check); // undo what the widget may have done
        return false;
    }
    switch (kind()) {
    case BS_AUTOCHECKBOX:
        // An indeterminate box also becomes checked, since anything but BST_CHECKED leads there.
        setCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked (0), checked (1), indeterminate (2): from 2, (2 + 1) % 3 is 0 again.
        setCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        // Also needed when the button was already checked: without auto-exclusion, Qt's click has
        // just unchecked it.
        setCheck(BST_CHECKED);
        uncheckGroupSiblings(window);
        break;
    case BS_GROUPBOX:
        return false;
    default:
        setCheck(m_check); // others change only when their owner says so
        break;
    }
    // Comes last, so that a parent asking for BM_GETCHECK in its handler gets the new state. The
    // window is not touched afterwards, as the handler may destroy it.
    notifyParent(window, BN_CLICKED);
    return true;
}

LRESULT Button::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_SETTEXT:
        DefWindowProc(window.hwnd, message, wParam, lParam);
        showText(window);
        return TRUE;
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        if (!isPushButton() && !isGroupBox())
            setCheck(static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return static_cast<LRESULT>(
            m_check | (m_pushed ? BST_PUSHED : 0) | (GetFocus() == window.hwnd ? BST_FOCUS : 0));
    case BM_SETSTATE:
        m_pushed = wParam != 0;
        if (m_button != nullptr)
            m_button->setDown(m_pushed);
        return 0;
    case BM_SETSTYLE:
        m_style = (m_style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        window.style = (window.style & ~BS_TYPEMASK) | (m_style & BS_TYPEMASK);
        if (auto* push = qobject_cast<QPushButton*>(m_button.data()))
            push->setDefault(kind() == BS_DEFPUSHBUTTON);
        return 0;
    case BM_CLICK:
        click(window);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

} // namespace platform::user
