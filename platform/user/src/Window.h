// A window: what the handle table holds for each HWND. Owned by the table;
// the widgets are owned by Qt's parent chain (the frame widget of a
// top-level window, or the parent's client widget).
#pragma once

#include "user/window.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenuBar;

namespace platform::user {

class Control;
class DialogState;
class WindowClass;

struct Window {
    HWND hwnd = 0;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    WORD id = 0;
    HWND parent = 0;            // for a child window
    HWND owner = 0;             // for a top-level window
    std::vector<HWND> children; // in creation order, which is the tab order
    std::string text;
    LONG_PTR userData = 0;
    HMENU menu = 0;
    HICON icon = 0;
    bool destroying = false;
    bool updatePending = false; // invalidated and not yet validated
    bool inPaintEvent = false;  // its client widget is painting now
    bool look3d = false;        // drawn with the three-dimensional look
    RECT updateRect;
    // Last client size and position sent with WM_SIZE and WM_MOVE.
    int reportedWidth = -1;
    int reportedHeight = -1;
    int reportedX = -1;
    int reportedY = -1;

    QPointer<QWidget> frame;  // top-level: the window; child: same as client
    QPointer<QWidget> client; // where children and paints go
    QPointer<QMenuBar> menuBar;

    std::unique_ptr<Control> control;    // built-in control classes
    std::unique_ptr<DialogState> dialog; // dialogs

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool isTopLevel() const { return !isChild(); }

    Window();
    ~Window();
};

// A dialog's modal frame: no minimize or maximize box, whatever else its
// style asks for, and not resizable.
bool hasModalFrame(const Window& w);
// Whether the desktop may resize the window: a top-level window with a
// thick frame that is not a modal frame.
bool isResizable(const Window& w);

// The window of a live handle, or nullptr.
Window* findWindow(HWND hwnd);
bool windowIsLive(HWND hwnd);
// Marks the handle stale; the record is freed once control is back in the
// event loop, with the window's widgets.
void retireWindow(HWND hwnd);
void untagWidget(QWidget* widget);
// Every live window, oldest first.
std::vector<HWND> allWindows();
// The top-level window that contains hwnd (hwnd itself when top-level).
HWND topLevelOf(HWND hwnd);
// The window that takes the activation in place of a top-level window
// disabled by a modal dialog: the newest visible, enabled top-level window
// it owns, directly or through other owned windows; 0 when there is none.
HWND enabledPopupOf(HWND hwnd);
// A click on, or the activation of, a disabled top-level window activates
// that popup instead, once the desktop is done with the activation it made.
void activateEnabledPopup(HWND hwnd);
// The window behind a widget, looking up its parents.
HWND windowOfWidget(const QWidget* widget);

// Creates the window table entry and the widgets; the caller sends the
// creation messages. A dialog-class window keeps the dialog state given (a
// fresh one when none is).
HWND createWindowEntry(const CREATESTRUCT& cs, const WindowClass& windowClass, std::unique_ptr<DialogState> dialog);
// CreateWindowEx, with the dialog state that a dialog-class window keeps
// and the binder of the caller's object (either may be empty), both given
// the window before its first message.
HWND createWindow(
    const CREATESTRUCT& cs, std::unique_ptr<DialogState> dialog, const std::function<void(HWND)>& bind = {});

} // namespace platform::user
