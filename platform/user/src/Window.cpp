#include "Window.h"

#include "Accessible.h"
#include "Control.h"
#include "Dialog.h"
#include "HandleTable.h"
#include "Loop.h"
#include "WindowClass.h"
#include "WindowWidget.h"
#include "user/qtbridge.h"

#include <QObject>
#include <QTimer>
#include <QVariant>

namespace platform::user {
namespace {

constexpr const char* kHwndProperty = "ombreloHwnd";

HandleTable<Window>& table()
{
    static HandleTable<Window> instance;
    return instance;
}

// Window records in existence, live or retired and not yet freed.
std::size_t& recordCount()
{
    static std::size_t count = 0;
    return count;
}

// The record of a destroyed window, freed as its widgets are (deleteLater):
// once control is back in the event loop that destroyed it, so that a caller
// still inside one of its functions, or holding it, is safe.
class RetiredWindow : public QObject {
public:
    explicit RetiredWindow(std::unique_ptr<Window> window)
        : m_window(std::move(window))
    {
    }

private:
    std::unique_ptr<Window> m_window;
};

void tagWidget(QWidget* widget, HWND hwnd)
{
    if (widget != nullptr)
        widget->setProperty(kHwndProperty, QVariant::fromValue<quint16>(hwnd));
}

// What the desktop is told about a top-level window's frame: a dialog, or a
// window with an owner, is a dialog transient for its owner; the boxes of
// the caption are those the style asks for, but a modal frame has none.
// Some window managers decide the buttons themselves: openbox gives every
// dialog an iconify button, which iconifies the owner with it, and shows a
// maximize button beside it, disabled when the size is fixed.
Qt::WindowFlags topLevelFlags(const Window& w)
{
    Qt::WindowFlags flags = w.dialog != nullptr || w.owner != 0 ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
    bool boxes = caption && !hasModalFrame(w);
    if (caption)
        flags |= Qt::WindowTitleHint;
    if ((w.style & WS_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (boxes && (w.style & WS_MINIMIZEBOX) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    if (boxes && (w.style & WS_MAXIMIZEBOX) != 0)
        flags |= Qt::WindowMaximizeButtonHint;
    if (!caption && (w.style & WS_POPUP) != 0)
        flags |= Qt::FramelessWindowHint;
    return flags;
}

} // namespace

Window::Window()
{
    ++recordCount();
}

Window::~Window()
{
    --recordCount();
}

bool hasModalFrame(const Window& w)
{
    return w.dialog != nullptr && (w.style & DS_MODALFRAME) != 0;
}

bool isResizable(const Window& w)
{
    return w.isTopLevel() && (w.style & WS_THICKFRAME) != 0 && !hasModalFrame(w);
}

Window* findWindow(HWND hwnd)
{
    return table().find(hwnd);
}

bool windowIsLive(HWND hwnd)
{
    return table().isLive(hwnd);
}

std::vector<HWND> allWindows()
{
    return table().handles();
}

void retireWindow(HWND hwnd)
{
    if (std::unique_ptr<Window> window = table().release(hwnd))
        (new RetiredWindow(std::move(window)))->deleteLater();
}

std::size_t windowRecordCount()
{
    return recordCount();
}

HWND topLevelOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    while (w != nullptr && w->isChild()) {
        Window* parent = findWindow(w->parent);
        if (parent == nullptr)
            break;
        w = parent;
    }
    return w != nullptr ? w->hwnd : 0;
}

namespace {

bool isOwnedBy(const Window& w, HWND owner)
{
    for (const Window* o = findWindow(w.owner); o != nullptr; o = findWindow(o->owner)) {
        if (o->hwnd == owner)
            return true;
    }
    return false;
}

} // namespace

HWND enabledPopupOf(HWND hwnd)
{
    HWND popup = 0;
    for (HWND candidate : allWindows()) {
        Window* w = findWindow(candidate);
        if (w != nullptr && w->isTopLevel() && (w->style & WS_DISABLED) == 0 && w->frame != nullptr
            && w->frame->isVisible() && isOwnedBy(*w, hwnd))
            popup = candidate;
    }
    return popup;
}

void activateEnabledPopup(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || !w->isTopLevel() || (w->style & WS_DISABLED) == 0 || w->frame == nullptr)
        return;
    // Queued: the window manager first finishes giving the focus to the
    // window it was clicked on; the handle is looked up again then.
    QTimer::singleShot(0, w->frame, [hwnd] {
        Window* disabled = findWindow(hwnd);
        if (disabled == nullptr || (disabled->style & WS_DISABLED) == 0)
            return;
        if (HWND popup = enabledPopupOf(hwnd))
            SetActiveWindow(popup);
    });
}

HWND windowOfWidget(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        QVariant v = widget->property(kHwndProperty);
        if (v.isValid()) {
            HWND hwnd = v.value<quint16>();
            return windowIsLive(hwnd) ? hwnd : 0;
        }
    }
    return 0;
}

void untagWidget(QWidget* widget)
{
    if (widget != nullptr)
        widget->setProperty(kHwndProperty, QVariant());
}

HWND createWindowEntry(const CREATESTRUCT& cs, const WindowClass& windowClass, std::unique_ptr<DialogState> dialog)
{
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool child = (cs.style & WS_CHILD) != 0;
    if (child) {
        parent = findWindow(cs.hwndParent);
        if (parent == nullptr)
            return 0;
    } else if (cs.hwndParent != 0) {
        owner = findWindow(topLevelOf(cs.hwndParent));
    }

    auto entry = std::make_unique<Window>();
    Window& w = *entry;
    w.windowClass = &windowClass;
    w.proc = windowClass.wc.lpfnWndProc;
    w.instance = cs.hInstance;
    w.style = cs.style & ~WS_VISIBLE;
    w.exStyle = cs.dwExStyle;
    w.text = cs.lpszName != nullptr ? cs.lpszName : "";
    if (child) {
        w.parent = parent->hwnd;
        w.id = cs.hMenu;
    } else if (owner != nullptr) {
        w.owner = owner->hwnd;
    }
    HWND hwnd = table().add(std::move(entry));
    if (hwnd == 0)
        return 0;
    w.hwnd = hwnd;

    QWidget* parentWidget = parent != nullptr ? parent->client.data() : nullptr;
    bool isDialog = windowClass.kind == ClassKind::Dialog;
    if (isDialog) {
        w.dialog = dialog != nullptr ? std::move(dialog) : std::make_unique<DialogState>();
    }
    if (windowClass.kind != ClassKind::Custom && !isDialog) {
        w.control = makeControl(windowClass.kind);
        w.client = w.control->createWidget(w, parentWidget);
        w.frame = w.client;
    } else if (child) {
        QWidget* widget = windowClass.widgetFactory ? windowClass.widgetFactory(hwnd, parentWidget) : nullptr;
        if (widget == nullptr)
            widget = new ClientWidget(hwnd, parentWidget);
        else if (widget->parentWidget() != parentWidget)
            widget->setParent(parentWidget);
        w.client = widget;
        w.frame = widget;
    } else {
        auto* frame = new FrameWidget(hwnd, owner != nullptr ? owner->frame.data() : nullptr);
        frame->setWindowFlags(topLevelFlags(w));
        // The caption shows from the start, not only after a later WM_SETTEXT.
        frame->setWindowTitle(toQt(w.text));
        QWidget* client = windowClass.widgetFactory ? windowClass.widgetFactory(hwnd, frame) : nullptr;
        if (client == nullptr)
            client = new ClientWidget(hwnd, frame);
        frame->setClient(client);
        w.frame = frame;
        w.client = client;
    }
    tagWidget(w.frame, hwnd);
    tagWidget(w.client, hwnd);
    exposeWidget(w.frame);
    if (w.client != w.frame)
        exposeWidget(w.client);
    if (parent != nullptr)
        parent->children.push_back(hwnd);
    return hwnd;
}

} // namespace platform::user

QWidget* platform::user::widgetOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w != nullptr ? w->frame.data() : nullptr;
}

QWidget* platform::user::clientWidgetOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w != nullptr ? w->client.data() : nullptr;
}

HWND platform::user::windowFromWidget(const QWidget* widget)
{
    return windowOfWidget(widget);
}
