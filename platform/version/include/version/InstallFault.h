// For tests: makes the version services' writing of a temporary copy fail
// with an errno value (ENOSPC, EIO...) until it is set back to 0, where the
// failure cannot be had from a real file system.
#pragma once

namespace platform::version {

void setInstallWriteFault(int error);

} // namespace platform::version
