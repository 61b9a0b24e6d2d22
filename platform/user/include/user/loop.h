// The program's message loop and the hooks the framework and the tests plug
// into the window system. The loop is Qt's event loop: posted messages,
// input and paints all go through it.
#pragma once

#include "user/types.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::user {

// Called with the number of idle calls since the queue last emptied (0
// first), each time the main loop is about to wait; as long as it returns
// TRUE and nothing new arrived, it is called again with the next count. Not
// called while a modal dialog or message box runs its own loop.
using IdleProc = std::function<BOOL(LONG idleCount)>;

// Runs the main loop until PostQuitMessage; returns its code.
int runMessageLoop(IdleProc idle);

// Processes what is waiting (posted messages, input, paints, timers) without
// waiting for more. For tests and for long operations that keep the windows
// alive.
void processPendingMessages();

// Offered every key press before the focused control sees it, as
// WM_KEYDOWN (WM_SYSKEYDOWN with Alt) with the virtual key in wParam and hwnd
// the window that has the focus. TRUE swallows the key (an accelerator was
// translated). The framework's PreTranslateMessage goes here.
using PreTranslateProc = std::function<BOOL(MSG& msg)>;
void setPreTranslateHook(PreTranslateProc hook);

// Answers a message box instead of the person: given owner, caption, text
// and style, a result ends the box without showing it; nullopt shows it.
using MessageBoxHook
    = std::function<std::optional<int>(HWND owner, const std::string& caption, const std::string& text, UINT style)>;
void setMessageBoxHook(MessageBoxHook hook);

// Called once each modal dialog (or message box shown as a window) has
// started its loop, with the dialog and its template's resource number. It
// may act on the dialog and end it.
using ModalHook = std::function<void(HWND dialog, UINT templateId)>;
void setModalHook(ModalHook hook);

// Called for every window as soon as its handle exists, before
// WM_NCCREATE reaches its procedure: the place to subclass it
// (SetWindowLong with GWL_WNDPROC) and to attach an object to it.
using CreateHook = std::function<void(HWND hwnd, const CREATESTRUCT& cs)>;
void setCreateHook(CreateHook hook);

// Depth of nested modal loops now running (0 in the main loop).
int modalDepth();

// Background and text colour of every dialog and message box of the
// program, and of the statics and buttons on them.
void setDialogColors(COLORREF background, COLORREF text);
// Back to the system's colours.
void resetDialogColors();

// Writes the "dialog" trace event for a dialog or form: its caption and the
// text of every static, edit and button by identifier, and the disabled
// identifiers (controls without an identifier are left out). Top-level
// dialogs trace themselves after WM_INITDIALOG; a form (a child dialog) is
// traced with this by its owner once it has filled it.
void traceDialog(HWND dialog, UINT templateId);

} // namespace platform::user
