// The GUI thread's queue of posted messages. Any thread posts; the GUI
// thread's loop takes them in order. The window system installs the hooks:
// a wake-up that makes its loop take the next message (once for every
// message posted), and the check that drops a message to a window that no
// longer lives. Until then messages only wait. Thread-safe.
#pragma once

#include "kernel/wintypes.h"

#include <functional>

namespace platform::kernel {

struct MessageQueueHooks {
    std::function<void()> wake;
    std::function<bool(HWND)> windowLives;
};
void setMessageQueueHooks(MessageQueueHooks hooks);

// False, and nothing queued, for a window that does not live.
bool postMessage(const MSG& msg);
// The oldest message for the window (0: any) within [filterMin, filterMax]
// (both 0: any), taken off the queue when `remove`.
bool takeMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
bool messageQueueEmpty();

} // namespace platform::kernel
