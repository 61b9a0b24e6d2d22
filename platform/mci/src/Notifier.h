// The one place where the module reaches a window: MM_MCINOTIFY is posted to
// the window's queue (or, in tests, handed to a sink). Called from the GUI
// thread and the audio thread, always with the audio engine's lock held, so
// notifications leave in the order they were decided.
#pragma once

#include "kernel/wintypes.h"

#include <functional>

namespace platform::mci {

void postNotify(HWND window, WPARAM code, UINT deviceId);
// Makes the notifier's own state, for callers that must outlive it.
void prepareNotifier();

using NotifySink = std::function<void(HWND window, WPARAM code, UINT deviceId)>;
// Replaces posting while set (an empty sink restores it).
void setNotifySink(NotifySink sink);

} // namespace platform::mci
