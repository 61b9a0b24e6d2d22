// Whether the program has been asked to end as at the end of a desktop
// session (SIGTERM, SIGINT, SIGHUP). Asked from a signal handler, read by
// any thread: long work such as a walk of a directory tree stops at its
// next step, and no modal loop starts any more.
#pragma once

namespace platform::base {

// Async-signal-safe.
void requestSessionEnd() noexcept;
bool sessionEndRequested() noexcept;

} // namespace platform::base
