// The dialog manager's keyboard: Tab and the arrow keys move the focus among
// a dialog's controls, Enter and Escape press its default and Cancel
// buttons, and a mnemonic letter activates the control that carries it.
#include "DialogNavigation.h"

#include "Control.h"
#include "DialogState.h"
#include "Window.h"
#include "user/dialog.h"

#include <algorithm>

using namespace platform::user;

namespace {

DialogState* stateOf(HWND dialog)
{
    Window* w = findWindow(dialog);
    return w != nullptr ? w->dialog.get() : nullptr;
}

Control* controlOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w != nullptr ? w->control.get() : nullptr;
}

bool hasStyle(HWND hwnd, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & style) != 0;
}

// A control's own visibility counts, not its dialog's: the initial focus is
// chosen before a modal dialog is shown.
bool canTakeFocus(HWND hwnd)
{
    return hasStyle(hwnd, WS_VISIBLE) && IsWindowEnabled(hwnd);
}

// A control that the arrow keys may give the focus to: labels and group
// boxes only show the way.
bool isInteractive(HWND hwnd)
{
    Control* c = controlOf(hwnd);
    return canTakeFocus(hwnd) && (c == nullptr || (!c->isStatic() && !c->isGroupBox()));
}

void pressButton(HWND control)
{
    SendMessage(control, BM_CLICK, 0, 0);
}

// What a mnemonic does to the control that carries it.
void activateMnemonic(HWND dialog, HWND control)
{
    Control* c = controlOf(control);
    if (c != nullptr && c->isStatic()) {
        // A label hands the focus to the next control that can take it.
        std::vector<HWND> controls = controlsOf(dialog);
        auto it = std::find(controls.begin(), controls.end(), control);
        for (++it; it != controls.end(); ++it) {
            if (canTakeFocus(*it) && controlOf(*it) != nullptr && !controlOf(*it)->isStatic()
                && !controlOf(*it)->isGroupBox()) {
                focusControl(*it);
                return;
            }
        }
        return;
    }
    if (c != nullptr && c->isPressable()) {
        if (!c->isPushButton())
            focusControl(control);
        pressButton(control);
        return;
    }
    focusControl(control);
}

bool handleMnemonic(HWND dialog, QChar letter)
{
    std::vector<HWND> controls = controlsOf(dialog);
    if (controls.empty())
        return false;
    HWND focus = focusedControl(dialog);
    auto start = std::find(controls.begin(), controls.end(), focus);
    std::size_t first = start == controls.end() ? 0 : static_cast<std::size_t>(start - controls.begin()) + 1;
    for (std::size_t step = 0; step < controls.size(); ++step) {
        HWND control = controls[(first + step) % controls.size()];
        Window* w = findWindow(control);
        if (w == nullptr || w->control == nullptr || !canTakeFocus(control))
            continue;
        if (w->control->isStatic() && (w->style & SS_NOPREFIX) != 0)
            continue;
        if (!w->control->isStatic() && !w->control->isPressable())
            continue;
        if (mnemonicOf(w->text) == letter) {
            activateMnemonic(dialog, control);
            return true;
        }
    }
    return false;
}

void sendCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

void pressDefault(HWND dialog)
{
    HWND focus = focusedControl(dialog);
    if (Control* c = controlOf(focus); c != nullptr && c->isPushButton()) {
        pressButton(focus);
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    int id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
    HWND control = GetDlgItem(dialog, id);
    if (control != 0 && !IsWindowEnabled(control))
        return; // a disabled default button cannot be pressed
    sendCommand(dialog, id);
}

} // namespace

namespace platform::user {

// The controls of a dialog in tab order.
std::vector<HWND> controlsOf(HWND dialog)
{
    Window* w = findWindow(dialog);
    return w != nullptr ? w->children : std::vector<HWND>();
}

HWND firstTabStop(HWND dialog)
{
    for (HWND control : controlsOf(dialog)) {
        if (hasStyle(control, WS_TABSTOP) && canTakeFocus(control))
            return control;
    }
    return 0;
}

// The control the dialog's focus is in (the focus may be inside a control
// made of several widgets).
HWND focusedControl(HWND dialog)
{
    HWND focus = GetFocus();
    while (focus != 0 && GetParent(focus) != dialog && IsChild(dialog, focus))
        focus = GetParent(focus);
    return IsChild(dialog, focus) ? focus : 0;
}

void selectEditText(HWND control)
{
    if (Control* c = controlOf(control); c != nullptr && c->isEdit() && !hasStyle(control, ES_MULTILINE))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// The dialog manager's own focus moves select an edit's whole text, so that
// what the user types next replaces it.
void focusControl(HWND control)
{
    SetFocus(control);
    selectEditText(control);
}

void pressCancel(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDCANCEL);
    if (control != 0 && !IsWindowEnabled(control))
        return;
    sendCommand(dialog, IDCANCEL);
}

} // namespace platform::user

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (msg == nullptr || stateOf(dialog) == nullptr)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    HWND focus = focusedControl(dialog);
    Control* focused = controlOf(focus);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = msg->message == WM_SYSKEYDOWN;
    auto key = static_cast<WORD>(msg->wParam);
    switch (key) {
    case VK_TAB:
        if (control || alt)
            return FALSE;
        if (HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE))
            focusControl(next);
        return TRUE;
    case VK_RETURN:
        if (alt || control)
            return FALSE;
        if (focused != nullptr && focused->isEdit() && hasStyle(focus, ES_MULTILINE) && hasStyle(focus, ES_WANTRETURN))
            return FALSE;
        pressDefault(dialog);
        return TRUE;
    case VK_ESCAPE:
        pressCancel(dialog);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (alt || (focused != nullptr && focused->wantsArrows()))
            return FALSE;
        bool previous = key == VK_LEFT || key == VK_UP;
        HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
        if (next != 0 && next != focus) {
            focusControl(next);
            if (Control* c = controlOf(next);
                c != nullptr && c->isRadio() && (GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                pressButton(next);
        }
        return TRUE;
    }
    default:
        break;
    }
    bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letter || control)
        return FALSE;
    // A letter alone is a mnemonic only where it types nothing.
    if (!alt && focused != nullptr && (focused->isEdit() || focused->wantsArrows()))
        return FALSE;
    return handleMnemonic(dialog, QChar(key)) ? TRUE : FALSE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = controlsOf(dialog);
    if (controls.empty())
        return 0;
    auto it = std::find(controls.begin(), controls.end(), control);
    std::size_t count = controls.size();
    std::size_t at
        = it == controls.end() ? (previous ? 0 : count - 1) : static_cast<std::size_t>(it - controls.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t i = previous ? (at + count - step) % count : (at + step) % count;
        if (hasStyle(controls[i], WS_TABSTOP) && canTakeFocus(controls[i]))
            return controls[i];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = controlsOf(dialog);
    auto it = std::find(controls.begin(), controls.end(), control);
    if (it == controls.end())
        return 0;
    // The group: from the control with WS_GROUP at or before this one up to
    // the next WS_GROUP.
    auto first = it;
    while (first != controls.begin() && !hasStyle(*first, WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != controls.end() && !hasStyle(*last, WS_GROUP))
        ++last;
    std::vector<HWND> group(first, last);
    auto self = std::find(group.begin(), group.end(), control);
    std::size_t count = group.size();
    std::size_t at = static_cast<std::size_t>(self - group.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t i = previous ? (at + count - step) % count : (at + step) % count;
        if (isInteractive(group[i]))
            return group[i];
    }
    return control;
}
