#include "Notifier.h"

#include "base/Trace.h"
#include "kernel/MessageQueue.h"
#include "mci/mmsystem.h"

#include <mutex>

namespace platform::mci {
namespace {

// The test sink, guarded by its mutex.
struct SinkSlot {
    std::mutex mutex;
    NotifySink sink;
};

SinkSlot& sinkSlot()
{
    static SinkSlot slot;
    return slot;
}

} // namespace

void prepareNotifier()
{
    sinkSlot();
}

void setNotifySink(NotifySink sink)
{
    auto& slot = sinkSlot();
    std::lock_guard lock(slot.mutex);
    slot.sink = std::move(sink);
}

void postNotify(HWND window, WPARAM code, UINT deviceId)
{
    base::TraceEvent("notify")
        .num("hwnd", window)
        .num("code", static_cast<std::int64_t>(code))
        .num("dev", deviceId)
        .write();
    auto& slot = sinkSlot();
    std::lock_guard lock(slot.mutex);
    if (slot.sink) {
        slot.sink(window, code, deviceId);
        return;
    }
    // A window destroyed since the play began receives nothing: the window
    // system's check drops it.
    kernel::postMessage(MSG { window, MM_MCINOTIFY, code, static_cast<LPARAM>(deviceId), 0, {} });
}

} // namespace platform::mci
