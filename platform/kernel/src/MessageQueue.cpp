#include "kernel/MessageQueue.h"

#include <deque>
#include <mutex>

namespace platform::kernel {
namespace {

struct Queue {
    std::mutex mutex; // guards everything here
    std::deque<MSG> messages;
    MessageQueueHooks hooks;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

} // namespace

void setMessageQueueHooks(MessageQueueHooks hooks)
{
    std::lock_guard lock(queue().mutex);
    queue().hooks = std::move(hooks);
}

bool postMessage(const MSG& msg)
{
    Queue& q = queue();
    // A copy stays usable even if setMessageQueueHooks replaces the hooks while this call runs.
    MessageQueueHooks hooks;
    {
        std::lock_guard lock(q.mutex);
        hooks = q.hooks;
    }
    // The hooks run without the queue's lock: they take the window system's.
    if (msg.hwnd != 0 && hooks.windowLives && !hooks.windowLives(msg.hwnd))
        return false;
    {
        std::lock_guard lock(q.mutex);
        q.messages.push_back(msg);
    }
    if (hooks.wake)
        hooks.wake();
    return true;
}

bool takeMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(queue().mutex);
    auto& messages = queue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (hwnd != 0 && it->hwnd != hwnd)
            continue;
        // Two zero bounds mean no filter; otherwise both ends are included, so 5 to 7 accepts 5, 6
        // and 7.
        if ((filterMin != 0 || filterMax != 0) && (it->message < filterMin || it->message > filterMax))
            continue;
        msg = *it;
        if (remove)
            messages.erase(it);
        return true;
    }
    return false;
}

bool messageQueueEmpty()
{
    std::lock_guard lock(queue().mutex);
    return queue().messages.empty();
}

} // namespace platform::kernel
