// Windows and messages. Every window has a 16-bit handle from a table whose
// entries outlive their windows: a handle of a destroyed window stays invalid
// (IsWindow is FALSE, calls on it fail) and is not given out again until the
// table has wrapped. All functions run on the GUI thread, except PostMessage,
// which any thread may call.
//
// Built-in classes: "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX" (the
// controls) and the dialog class; class names compare without regard to case.
// A registered class's window procedure receives WM_NCCREATE, WM_CREATE
// (lParam: the CREATESTRUCT), WM_SIZE, WM_MOVE, WM_PAINT, WM_CLOSE (the system
// menu's Close; DefWindowProc destroys the window), WM_DESTROY, WM_NCDESTROY,
// WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_COMMAND from its controls and
// menus, WM_SYSCOLORCHANGE (top-level windows, when the system colours or the
// desktop palette change), and whatever is sent or posted to it.
//
// A top-level window has a client area below its menu bar (SetMenu); its
// children are placed in the client area, in client coordinates.
#pragma once

#include "user/messages.h"
#include "user/styles.h"
#include "user/types.h"

// Classes.
ATOM RegisterClass(const WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// Creation and destruction. lpParam reaches WM_CREATE in CREATESTRUCT; for a
// child window hMenu is its identifier.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY to the window and then to its children, destroys the
// children, then sends WM_NCDESTROY. Also destroys the windows it owns.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Window procedures and values. SetWindowLong(GWL_WNDPROC) subclasses: it
// returns the previous procedure, which the new one calls with
// CallWindowProc. GWL_USERDATA is a free slot; for dialogs DWL_USER too.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);

// Messages. SendMessage calls the window procedure at once (0 for an invalid
// window). PostMessage queues the message for the GUI thread's loop and
// returns at once; thread-safe. A message posted to a window that is
// destroyed before its turn is dropped. PostMessage with hwnd 0 posts a
// thread message, which the loop drops unless it is WM_QUIT.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the innermost message loop run by RunMessageLoop with this code.
void PostQuitMessage(int exitCode);
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
// Looks at the posted-message queue (messages posted with PostMessage only;
// input goes straight to the controls). Never waits.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);

// Relations.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

// State.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// State of a key during the current input: the high bit (value < 0) is set
// while VK_SHIFT, VK_CONTROL or VK_MENU is down.
short GetKeyState(int virtualKey);

// Geometry. A top-level window's rectangle is its frame on the screen; its
// client rectangle leaves out the menu bar. A child's rectangle is in its
// parent's client coordinates.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
int GetSystemMetrics(int index);

// Painting. InvalidateRect marks (part of) the window to be repainted; the
// paint comes as WM_PAINT when the loop runs, or at once with UpdateWindow.
// BeginPaint validates the window; a WM_PAINT that reaches DefWindowProc is
// validated there, so it never repeats.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Rectangles.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
