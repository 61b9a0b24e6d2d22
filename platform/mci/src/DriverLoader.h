// Loads the sound driver, which is built into the program as the image of
// a module and loaded from memory: the sound libraries and everything they
// need come into the process only when a device first needs them, and the
// program needs no file beside it to play. GUI thread only.
#pragma once

#include "Driver.h"

#include <cstdint>
#include <vector>

namespace platform::mci {

// The driver, loaded on the first call. Null when it cannot be loaded: that
// is said once on standard error and in the trace, and holds for the
// process.
Driver* soundDriver();
// The driver when it has been loaded; null otherwise.
Driver* loadedSoundDriver();
// Loads these bytes instead of the built-in image, for tests of a driver
// that does not load. Only before the first load.
void replaceDriverImage(std::vector<std::uint8_t> image);

} // namespace platform::mci
