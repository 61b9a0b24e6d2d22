// The nested loops, and the posted-message queue (kept by kernel) joined to
// Qt's event loop.
#pragma once

#include "user/loop.h"

class QEventLoop;

namespace platform::user {

// Installs the objects that join the window system to Qt (the queue's pump
// and the input filter). Called on the GUI thread before the first window.
void ensureEventHooks();

// Runs a nested loop until exitLoop; a modal loop raises modalDepth.
enum class LoopKind { Main, Modal };
int runLoop(QEventLoop& loop, LoopKind kind);
// A WM_QUIT came and has not been consumed by a main loop yet.
bool quitPending();
// Dispatches every message posted so far, oldest first: posted messages
// are taken before input that came after them.
void dispatchPostedMessages();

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
