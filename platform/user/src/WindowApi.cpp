// The window functions of the API: creation, destruction, procedures,
// messages, relations, state and geometry.
#include "Control.h"
#include "Icon.h"
#include "InputFilter.h"
#include "DialogState.h"
#include "Loop.h"
#include "Menu.h"
#include "Window.h"
#include "WindowClass.h"
#include "WindowWidget.h"
#include "user/dialog.h"
#include "user/qtbridge.h"

#include "base/Trace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <cstring>
#include <memory>

using namespace platform::user;

namespace {

// Raising is the desktop's business; the offscreen platform has none.
void raise(QWidget* widget)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->raise();
}

// Stand in for CW_USEDEFAULT on a top-level window; a child gets 0 instead.
constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Keeps a top-level window the desktop may not resize at the size it was
// given.
void applySizePolicy(Window& w)
{
    // setFixedSize pins the current size as both minimum and maximum, so this has to run after the
    // geometry is set.
    if (w.isTopLevel() && !isResizable(w) && w.frame != nullptr)
        w.frame->setFixedSize(w.frame->size());
}

// First pass of destruction: WM_DESTROY goes to a window before its children. The destroying flag
// makes a DestroyWindow call from a handler return FALSE instead of starting a second teardown.
void sendDestroyTree(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return;
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = findWindow(hwnd);
    if (w == nullptr)
        return;
    // Walks a copy, because a handler that destroys a child erases it from the parent's list and
    // would invalidate the iteration.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendDestroyTree(child);
}

// Second pass: WM_NCDESTROY goes out from the deepest windows upwards, so a parent's handle is
// still live while its children finish. Each window's handle turns stale right after its own
// message.
void finishTree(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        finishTree(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The widgets outlive the handle until their deferred deletion. Without the tag,
    // windowOfWidget walks past them to an enclosing window instead of stopping at a stale handle.
    untagWidget(w->frame);
    untagWidget(w->client);
    retireWindow(hwnd);
}

// A dialog destroyed while its modal loop runs has to stop that loop, or the code running it would
// go on waiting for a window that is gone. The loop exits with the result already stored in the
// dialog.
void endModalLoopOf(Window& w)
{
    if (w.dialog != nullptr && w.dialog->loop != nullptr) {
        w.dialog->ended = true;
        w.dialog->loop->exit(w.dialog->result);
    }
}

// A window counts as visible only if it and every parent up to the top-level window have
// WS_VISIBLE: a shown button in a hidden dialog is not visible. Owners are not looked at. A null
// window or a parent that is not found gives false.
bool isVisibleChain(const Window* w)
{
    while (w != nullptr) {
        if ((w->style & WS_VISIBLE) == 0)
            return false;
        if (!w->isChild())
            return true;
        w = findWindow(w->parent);
    }
    return false;
}

// {"ev":"window","title":...} when a top-level window is shown or retitled.
void traceWindow(HWND hwnd)
{
    if (!platform::base::traceEnabled())
        return;
    // Length and text are both asked for by message, so a window procedure that answers them
    // itself decides which title is traced.
    std::vector<char> title(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1);
    GetWindowText(hwnd, title.data(), static_cast<int>(title.size()));
    platform::base::TraceEvent("window").str("title", title.data()).write();
}

} // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    // CW_USEDEFAULT is passed on as it is; createWindow replaces it in its own copy, and that copy
    // is what the creation messages carry.
    return createWindow(cs, nullptr);
}

HWND platform::user::createWindowBound(const CREATESTRUCT& cs, const WindowBinder& bind)
{
    return createWindow(cs, nullptr, bind);
}

HWND platform::user::createWindow(
    const CREATESTRUCT& request, std::unique_ptr<DialogState> dialog, const std::function<void(HWND)>& bind)
{
    const WindowClass* windowClass = findClass(request.lpszClass, request.hInstance);
    if (windowClass == nullptr || windowClass->name.empty())
        return 0;
    ensureEventHooks();
    CREATESTRUCT cs = request;
    DWORD style = cs.style;
    HMENU menu = cs.hMenu;
    bool child = (style & WS_CHILD) != 0;
    cs.x = cs.x == CW_USEDEFAULT ? (child ? 0 : kDefaultX) : cs.x;
    cs.y = cs.y == CW_USEDEFAULT ? (child ? 0 : kDefaultY) : cs.y;
    cs.cx = cs.cx == CW_USEDEFAULT ? (child ? 0 : kDefaultWidth) : cs.cx;
    cs.cy = cs.cy == CW_USEDEFAULT ? (child ? 0 : kDefaultHeight) : cs.cy;

    HWND hwnd = createWindowEntry(cs, *windowClass, std::move(dialog));
    if (hwnd == 0)
        return 0;
    if (bind)
        bind(hwnd);
    Window* w = findWindow(hwnd);
    if (!child && menu != 0)
        SetMenu(hwnd, menu);
    int fieldHeight = w->control != nullptr ? w->control->heightFor(cs.cy) : cs.cy;
    w->frame->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, fieldHeight));
    if (auto* frame = dynamic_cast<FrameWidget*>(w->frame.data()))
        frame->arrange();
    applySizePolicy(*w);
    if (child && (style & WS_DISABLED) != 0)
        w->frame->setEnabled(false);
    w->style |= style & WS_DISABLED;

    if (const CreateHook& hook = createHook())
        hook(hwnd, cs);
    if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE
        || SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsWindow(hwnd))
        return 0;
    reportGeometry(hwnd);
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Owned windows go first, then the window is hidden, its modal loop ended, and its tree sent
// WM_DESTROY and WM_NCDESTROY in two passes. The link from the parent, the menu and the widgets go
// last. Returns FALSE for a handle that is not live or is already being destroyed.
BOOL DestroyWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->destroying)
        return FALSE;
    // The list is a snapshot, and destroying one window can take others with it, so each handle is
    // looked up again. Windows owned by an owned window go through the recursion.
    for (HWND other : allWindows()) {
        Window* o = findWindow(other);
        if (o != nullptr && o->owner == hwnd)
            DestroyWindow(other);
    }
    // Handlers of the owned windows ran in the loop above and may have destroyed this window or
    // begun to.
    w = findWindow(hwnd);
    if (w == nullptr || w->destroying)
        return FALSE;
    // A QPointer turns null if Qt deletes the widget during the messages below, so the later
    // deleteLater never touches a dead widget.
    QPointer<QWidget> root = w->frame;
    if (root != nullptr)
        root->hide();
    w->style &= ~WS_VISIBLE;
    endModalLoopOf(*w);
    sendDestroyTree(hwnd);
    // Menu and parent are read before finishTree retires the record.
    HMENU menu = w->isTopLevel() ? w->menu : 0;
    HWND parent = w->isChild() ? w->parent : 0;
    finishTree(hwnd);
    // Only the root of the destroyed tree has to be unlinked; the child lists further down go with
    // their own records.
    if (Window* p = findWindow(parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    if (menu != 0)
        DestroyMenu(menu);
    // Deferred, because the call may come from an event handler of this very widget. Qt deletes
    // the child widgets along with it.
    if (root != nullptr)
        root->deleteLater();
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return windowIsLive(hwnd) ? TRUE : FALSE;
}

// Default handling for messages a window procedure does not want. It works on the record, whose
// text is the master copy of the caption. Messages without a case give 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Compared before the text is overwritten, so setting the same title again leaves no trace
        // event. A hidden window is not traced here either.
        bool changed = text != w->text;
        w->text = text;
        if (w->isTopLevel() && w->frame != nullptr) {
            w->frame->setWindowTitle(toQt(text));
            if (changed && isVisibleChain(w))
                traceWindow(hwnd);
        }
        return TRUE;
    }
    case WM_GETTEXT:
        return copyText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    // Destroying is only the default: a procedure that handles WM_CLOSE itself can keep the window
    // open.
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The mask drops extra low bits from wParam, which would otherwise keep the command from
        // matching a case.
        switch (wParam & SC_MASK) {
        case SC_CLOSE:
            // Goes through WM_CLOSE rather than straight to DestroyWindow, so the window's
            // procedure gets its say.
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MAXIMIZE:
            if ((w->style & WS_MAXIMIZEBOX) != 0)
                ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        default:
            break;
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the BeginPaint and EndPaint pair validates the window; left
        // invalid, it would still be waiting for a paint.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (proc == nullptr)
        return 0;
    // Lives until proc has returned, so a message sent from inside a handler opens its own scope
    // within this one.
    DispatchScope scope;
    return proc(hwnd, message, wParam, lParam);
}

// Calls the window's current procedure directly and returns its answer, with no queue between. The
// handler may destroy any window, so callers that go on using a Window look it up again. A stale
// handle gives 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    return CallWindowProc(w->proc, hwnd, message, wParam, lParam);
}

LONG_PTR GetWindowLong(HWND hwnd, int index)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return w->instance;
    case GWL_HWNDPARENT:
        return w->isChild() ? w->parent : w->owner;
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return w->exStyle;
    case GWL_USERDATA:
        return w->userData;
    default:
        break;
    }
    // The DWL indices apply to dialogs only; on any other window they end in the 0 below. A stored
    // value can be 0 too, so the result alone does not tell the cases apart.
    if (w->dialog != nullptr) {
        switch (index) {
        case DWL_MSGRESULT:
            return w->dialog->msgResult;
        case DWL_DLGPROC:
            return reinterpret_cast<LONG_PTR>(w->dialog->proc);
        case DWL_USER:
            return w->dialog->user;
        default:
            break;
        }
    }
    return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    // Read before any change, as every handled index returns the old value. An index not handled
    // here changes nothing and gives 0.
    LONG_PTR previous = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored and the window keeps the one it has; the return value is the
        // same either way.
        if (value != 0)
            w->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWL_ID:
        w->id = static_cast<WORD>(value);
        return previous;
    case GWL_STYLE: {
        DWORD style = static_cast<DWORD>(value);
        bool wasDisabled = (w->style & WS_DISABLED) != 0;
        // Visibility stays as it was, whatever the new style says: the bit has to match the
        // widget, which ShowWindow takes care of.
        w->style = (style & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        // The old WS_DISABLED bit is put back first, because EnableWindow returns early when the
        // bit already matches. Adding WS_DISABLED to an enabled window thus leaves the bit clear
        // here, and EnableWindow then sets it, greys a child and sends WM_ENABLE.
        w->style = (w->style & ~WS_DISABLED) | (wasDisabled ? WS_DISABLED : 0);
        if (((style & WS_DISABLED) != 0) != wasDisabled)
            EnableWindow(hwnd, (style & WS_DISABLED) == 0);
        return previous;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        return previous;
    case GWL_USERDATA:
        w->userData = value;
        return previous;
    default:
        break;
    }
    if (w->dialog != nullptr) {
        switch (index) {
        case DWL_MSGRESULT:
            w->dialog->msgResult = value;
            return previous;
        case DWL_DLGPROC:
            w->dialog->proc = reinterpret_cast<DLGPROC>(value);
            return previous;
        case DWL_USER:
            w->dialog->user = value;
            return previous;
        default:
            break;
        }
    }
    return 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    return copyText(w->windowClass->name, buffer, size);
}

HWND GetParent(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    return w->isChild() ? w->parent : w->owner;
}

// Siblings are the parent's children, or all top-level windows, in creation order; raising a
// window does not change it. With children 5, 6, 7, GW_HWNDNEXT of 6 gives 7, GW_HWNDPREV gives 5,
// and GW_HWNDNEXT of 7 gives 0.
HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER)
        return w->isChild() ? 0 : w->owner;
    std::vector<HWND> siblings;
    if (w->isChild()) {
        if (Window* p = findWindow(w->parent))
            siblings = p->children;
    } else {
        for (HWND other : allWindows()) {
            if (findWindow(other)->isTopLevel())
                siblings.push_back(other);
        }
    }
    // Happens for a child whose parent is not found; front and back must not be called on an empty
    // list.
    if (siblings.empty())
        return 0;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.end() || it == siblings.begin()) ? 0 : *(it - 1);
    default:
        return 0;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    return GetWindow(hwnd, GW_CHILD);
}

// Climbs the parent links, so deeper descendants count as well. The climb stops at a top-level
// window, so being owned does not count, and a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = findWindow(hwnd);
    while (w != nullptr && w->isChild()) {
        if (w->parent == parent)
            return TRUE;
        w = findWindow(w->parent);
    }
    return FALSE;
}

// Returns whether the window's own WS_VISIBLE bit was set before the call, not whether the call
// worked. WM_SHOWWINDOW is sent only when that bit changes.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        w->style &= ~WS_VISIBLE;
        w->frame->hide();
        if (wasVisible)
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        return wasVisible;
    }
    // Set before the message, so that a handler asking for the state already sees the new one.
    w->style |= WS_VISIBLE;
    if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    w = findWindow(hwnd);
    if (w == nullptr)
        return wasVisible;
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
    if (w->isChild()) {
        w->frame->show();
    } else {
        // The attribute stays on the widget, so it is written on each show; otherwise one quiet
        // show would affect the later ones.
        w->frame->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        switch (command) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            w->frame->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            w->frame->showMaximized();
            break;
        default:
            w->frame->showNormal();
            break;
        }
        if (activate) {
            raise(w->frame);
            w->frame->activateWindow();
        }
        // Only the step from hidden to shown is traced, not a restore or a repeated show. Dialogs
        // are left out.
        if (!wasVisible && w->dialog == nullptr)
            traceWindow(hwnd);
        reportGeometry(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return isVisibleChain(findWindow(hwnd)) ? TRUE : FALSE;
}

// Returns TRUE if the window was disabled before, not if the call worked.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // No change means no WM_ENABLE. The cast turns any nonzero enable into true before the
    // comparison.
    if (static_cast<bool>(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled top-level window refuses input but keeps its look; a
    // disabled control is drawn grey.
    if (w->isChild() && w->frame != nullptr)
        w->frame->setEnabled(enable != FALSE);
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return (w != nullptr && (w->style & WS_DISABLED) == 0) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return (w != nullptr && w->isTopLevel() && w->frame != nullptr && w->frame->isMinimized()) ? TRUE : FALSE;
}

void SetWindowText(HWND hwnd, LPCSTR text)
{
    // Sent as a message so that the window's procedure can act on it; a null text becomes an empty
    // one.
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Leaves a valid empty string if the window is gone or its procedure does not fill the buffer.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns the window that had the focus before. 0 means that none had it, or that hwnd has no
// widget to focus. A null hwnd takes the focus away.
HWND SetFocus(HWND hwnd)
{
    HWND previous = GetFocus();
    if (hwnd == 0) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        return previous;
    }
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return 0;
    QWidget* target = w->isChild() ? w->frame.data() : w->client.data();
    // ClickFocus lets the widget take focus by mouse without entering Qt's Tab chain.
    if (target->focusPolicy() == Qt::NoFocus)
        target->setFocusPolicy(Qt::ClickFocus);
    target->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus()
{
    // The focus may sit on an inner widget of a control; the lookup climbs to the nearest widget
    // tagged with a handle.
    return windowOfWidget(QApplication::focusWidget());
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND previous = GetActiveWindow();
    // A child may be given: its top-level window is the one activated.
    Window* w = findWindow(topLevelOf(hwnd));
    if (w == nullptr || w->frame == nullptr)
        return 0;
    raise(w->frame);
    w->frame->activateWindow();
    return previous;
}

HWND GetActiveWindow()
{
    return windowOfWidget(QApplication::activeWindow());
}

// Only Shift, Control and Alt are known, from Qt's modifiers; other keys read as up. The low
// toggle bit is never set.
short GetKeyState(int virtualKey)
{
    Qt::KeyboardModifiers modifiers = currentModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT:
        down = modifiers & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = modifiers & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = modifiers & Qt::AltModifier;
        break;
    default:
        break;
    }
    // The high bit: the state is negative while the key is down.
    return down ? std::numeric_limits<short>::min() : 0;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return FALSE;
    if (w->isTopLevel()) {
        // Lifts the limits applySizePolicy set. Otherwise Qt would hold a window fixed at 300 by
        // 200 to that size when asked for 400 by 300. The new size is fixed again below.
        w->frame->setMinimumSize(0, 0);
        w->frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (w->control != nullptr)
        height = w->control->heightFor(height);
    w->frame->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (auto* frame = dynamic_cast<FrameWidget*>(w->frame.data()))
        frame->arrange();
    applySizePolicy(*w);
    reportGeometry(hwnd);
    if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// Starts from the current rectangle, replaces the position and size the flags allow, and hands the
// result to MoveWindow. The unnamed window argument is ignored, so the stacking order is not set
// from it.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return FALSE;
    RECT r;
    GetWindowRect(hwnd, &r);
    if (w->isChild()) {
        POINT origin { r.left, r.top };
        // MoveWindow takes a child's position relative to the parent's client area, while
        // GetWindowRect gives screen coordinates. With that area at 100,100, a child at 130,120 to
        // 180,140 becomes 30,20 to 80,40.
        if (Window* p = findWindow(w->parent); p != nullptr && p->client != nullptr) {
            QPoint local = p->client->mapFromGlobal(QPoint(origin.x, origin.y));
            r = RECT { local.x(), local.y(), local.x() + (r.right - r.left), local.y() + (r.bottom - r.top) };
        }
    }
    if ((flags & SWP_NOMOVE) == 0) {
        // The far edges shift first, while the old left and top are still there to measure from.
        // Moving left 30, right 80 to x = 50 gives right 100, and the width stays 50.
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // Measured from the corner as it stands after any move above.
        r.right = r.left + width;
        r.bottom = r.top + height;
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, (flags & SWP_NOREDRAW) == 0);
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    // Comes last, so a call with both the show and the hide flag ends hidden.
    if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// In client coordinates, so left and top are 0. An unknown window gives an empty rectangle, not
// the caller's old values.
void GetClientRect(HWND hwnd, RECT* rect)
{
    if (rect == nullptr)
        return;
    *rect = RECT {};
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr)
        return;
    rect->right = w->client->width();
    rect->bottom = w->client->height();
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    if (rect == nullptr)
        return;
    *rect = RECT {};
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return;
    // For a top-level window, geometry leaves out the frame the desktop draws. It is the same
    // measure setGeometry takes, so SetWindowPos can read a position and write it back without the
    // window creeping.
    QPoint origin = w->isChild() ? w->frame->mapToGlobal(QPoint(0, 0)) : w->frame->geometry().topLeft();
    *rect = RECT { origin.x(), origin.y(), origin.x() + w->frame->width(), origin.y() + w->frame->height() };
}

// Leaves the point as it was when the window has no client widget; ScreenToClient is its inverse
// and does the same.
void ClientToScreen(HWND hwnd, POINT* point)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr || point == nullptr)
        return;
    QPoint p = w->client->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT { p.x(), p.y() };
}

void ScreenToClient(HWND hwnd, POINT* point)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr || point == nullptr)
        return;
    QPoint p = w->client->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT { p.x(), p.y() };
}

int GetSystemMetrics(int index)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN:
        return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen != nullptr ? screen->geometry().height() : 0;
    case SM_CYMENU: {
        // Measured on a throwaway menu bar, with one entry so that there is text to size. The
        // static keeps the first answer for the rest of the run.
        static int height = [] {
            std::unique_ptr<QMenuBar> probe(createMenuBar(nullptr));
            probe->addMenu(QStringLiteral("&File"));
            return probe->sizeHint().height();
        }();
        return height;
    }
    case SM_CYCAPTION:
        return 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return kIconSize;
    default:
        return 0;
    }
}
