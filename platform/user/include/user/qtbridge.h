// Where the framework and the other Qt-based modules meet the widgets behind
// the windows. Only modules that may use Qt include this.
#pragma once

#include "user/system.h"
#include "user/types.h"

#include <cstddef>
#include <functional>

class QImage;
class QPainter;
class QWidget;

namespace platform::user {

// The widget of a window: for a top-level window its frame widget (which
// holds the menu bar and the client widget), for a child the control.
QWidget* widgetOf(HWND hwnd);
// The widget that holds a window's children and is painted by WM_PAINT.
QWidget* clientWidgetOf(HWND hwnd);
// The window a widget belongs to, looking up its parents; 0 for none.
HWND windowFromWidget(const QWidget* widget);

// Gives a registered class widgets of the caller's making: each window of the
// class is created with the widget the factory returns (parented to the
// given client widget; nullptr parent for top-level windows). The window
// procedure still receives the class's messages; WM_PAINT reaches it only
// when the widget asks for it through sendPaint. Used for windows the
// framework draws itself (the status bar).
using WidgetFactory = std::function<QWidget*(HWND hwnd, QWidget* parent)>;
BOOL setClassWidgetFactory(LPCSTR className, HINSTANCE instance, WidgetFactory factory);

// Delivers WM_PAINT to the window now, from the widget's paintEvent: a
// BeginPaint in the handler paints on the widget.
void sendPaint(HWND hwnd);

// The picture an icon resource describes, 32 x 32, clear where it is clear.
QImage imageOfIcon(const IconImage& image);

// The painter of a device context from BeginPaint; nullptr outside a paint.
QPainter* painterOf(HDC dc);

// CreateWindowEx with a function that binds the caller's object to the new
// window before the window's first message.
using WindowBinder = std::function<void(HWND hwnd)>;
HWND createWindowBound(const CREATESTRUCT& cs, const WindowBinder& bind);

// Gives menus, status bars and every other text without a template font the
// family of the dialogs' font, at the desktop's size: one family, which the
// font machinery then resolves and loads once. Called once the application
// object exists.
void useDialogFamilyForApplication();

// How many window records the window system holds: one for each live
// window, and one for each destroyed window until control is back in the
// event loop that destroyed it, when its record is freed with its widgets.
std::size_t windowRecordCount();

} // namespace platform::user
