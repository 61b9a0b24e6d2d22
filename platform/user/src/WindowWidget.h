// The widgets behind windows of registered classes: ClientWidget is the
// surface that paints through WM_PAINT and turns input into messages;
// FrameWidget is a top-level window holding the menu bar and the client.
#pragma once

#include "kernel/wintypes.h"

#include <QWidget>

class QMenuBar;

namespace platform::user {

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);
    HWND hwnd() const { return m_hwnd; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    HWND m_hwnd;
};

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd, QWidget* ownerWidget);
    HWND hwnd() const { return m_hwnd; }
    void setClient(QWidget* client);
    void setMenuBar(QMenuBar* menuBar);
    int menuBarHeight() const;
    // Places the menu bar and the client at once (not at the next layout).
    void arrange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HWND m_hwnd;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
};

// Sends WM_SIZE and WM_MOVE when the window's client size or position
// differs from what was last reported.
void reportGeometry(HWND hwnd);

} // namespace platform::user
