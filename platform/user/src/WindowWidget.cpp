#include "WindowWidget.h"

#include "Window.h"
#include "user/qtbridge.h"
#include "user/window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

namespace platform::user {
namespace {

LPARAM pointParam(const QMouseEvent* event)
{
    // Each coordinate is cut to 16 bits, so a drag to (-1, 5) gives 0x0005FFFF and a receiver must
    // read the words as signed.
    QPoint p = event->position().toPoint();
    return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}

WPARAM mouseKeys(const QMouseEvent* event)
{
    WPARAM keys = 0;
    if (event->buttons() & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

UINT buttonMessage(Qt::MouseButton button, UINT left, UINT right)
{
    // Buttons other than the right one, the middle one included, are sent as the left.
    return button == Qt::RightButton ? right : left;
}

// The states a window's frame does not offer, which it refuses when a title
// bar that offers them anyway (Qt's own on Wayland) asks: a window of fixed
// size is never maximized; a modal frame is minimized only with its owner,
// which a Wayland compositor does not do, so never on its own there.
Qt::WindowStates refusedStates(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return {};
    Qt::WindowStates refused;
    if (!isResizable(*w))
        refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (hasModalFrame(*w) && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        refused |= Qt::WindowMinimized;
    return refused;
}

} // namespace

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent)
    : QWidget(parent)
    , m_hwnd(hwnd)
{
    setAutoFillBackground(true);
}

void ClientWidget::paintEvent(QPaintEvent*)
{
    sendPaint(m_hwnd);
}

void ClientWidget::resizeEvent(QResizeEvent*)
{
    reportGeometry(m_hwnd);
}

void ClientWidget::moveEvent(QMoveEvent*)
{
    reportGeometry(m_hwnd);
}

void ClientWidget::mousePressEvent(QMouseEvent* event)
{
    SendMessage(
        m_hwnd, buttonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN), mouseKeys(event), pointParam(event));
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SendMessage(
        m_hwnd, buttonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP), mouseKeys(event), pointParam(event));
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    SendMessage(
        m_hwnd, buttonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDOWN), mouseKeys(event), pointParam(event));
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event)
{
    SendMessage(m_hwnd, WM_MOUSEMOVE, mouseKeys(event), pointParam(event));
}

void ClientWidget::focusInEvent(QFocusEvent*)
{
    SendMessage(m_hwnd, WM_SETFOCUS, 0, 0);
}

void ClientWidget::focusOutEvent(QFocusEvent*)
{
    SendMessage(m_hwnd, WM_KILLFOCUS, 0, 0);
}

FrameWidget::FrameWidget(HWND hwnd, QWidget* ownerWidget)
    : QWidget(ownerWidget, Qt::Window)
    , m_hwnd(hwnd)
{
}

void FrameWidget::setClient(QWidget* client)
{
    m_client = client;
    arrange();
}

void FrameWidget::setMenuBar(QMenuBar* menuBar)
{
    m_menuBar = menuBar;
    arrange();
}

int FrameWidget::menuBarHeight() const
{
    if (m_menuBar == nullptr)
        return 0;
    int wrapped = m_menuBar->heightForWidth(width());
    // Qt returns -1 from heightForWidth() when the height does not depend on the width, and the
    // size hint then serves instead.
    return wrapped > 0 ? wrapped : m_menuBar->sizeHint().height();
}

void FrameWidget::arrange()
{
    int top = menuBarHeight();
    if (m_menuBar != nullptr)
        m_menuBar->setGeometry(0, 0, width(), top);
    // In a frame 300 high with a bar of 20, the client starts at 20 and is 280 high. A frame
    // shorter than its bar gives a client of height 0, not a negative one.
    if (m_client != nullptr)
        m_client->setGeometry(0, top, width(), std::max(0, height() - top));
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The window decides: WM_CLOSE's default destroys it.
    event->ignore();
    SendMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::resizeEvent(QResizeEvent*)
{
    // The client must be in its new place before its geometry is read.
    arrange();
    reportGeometry(m_hwnd);
}

void FrameWidget::moveEvent(QMoveEvent*)
{
    reportGeometry(m_hwnd);
}

void FrameWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & refusedStates(m_hwnd)) != 0) {
        // Given back once the change is done with.
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~refusedStates(m_hwnd)); });
    }
    if (event->type() == QEvent::ActivationChange) {
        SendMessage(m_hwnd, WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
        // A window disabled by a modal dialog gives the keyboard back to it.
        if (isActiveWindow() && !IsWindowEnabled(m_hwnd))
            activateEnabledPopup(m_hwnd);
    }
    QWidget::changeEvent(event);
}

void reportGeometry(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr || w->destroying)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    if (client.right != w->reportedWidth || client.bottom != w->reportedHeight) {
        w->reportedWidth = client.right;
        w->reportedHeight = client.bottom;
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    w = findWindow(hwnd);
    if (w == nullptr || w->frame == nullptr)
        return;
    QPoint origin = w->isChild() ? w->frame->pos() : w->client->mapToGlobal(QPoint(0, 0));
    if (origin.x() != w->reportedX || origin.y() != w->reportedY) {
        w->reportedX = origin.x();
        w->reportedY = origin.y();
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
    }
}

} // namespace platform::user
