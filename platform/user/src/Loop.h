// The posted-message queue and the nested loops, joined to Qt's event loop.
// The queue is the only state shared with other threads; it is guarded by
// its own mutex.
#pragma once

#include "user/loop.h"

class QEventLoop;

namespace platform::user {

// Installs the objects that join the window system to Qt (the queue's pump
// and the input filter). Called on the GUI thread before the first window.
void ensureEventHooks();

// Thread-safe.
void postToQueue(const MSG& msg);
bool takeFromQueue(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
bool queueEmpty();

// Runs a nested loop until exitLoop; a modal loop raises modalDepth.
enum class LoopKind { Main, Modal };
int runLoop(QEventLoop& loop, LoopKind kind);
// A WM_QUIT came and has not been consumed by a main loop yet.
bool quitPending();

// Depth of SendMessage calls now running.
int dispatchDepth();
struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
};

const PreTranslateProc& preTranslateHook();
const MessageBoxHook& messageBoxHook();
const ModalHook& modalHook();
const CreateHook& createHook();

} // namespace platform::user
