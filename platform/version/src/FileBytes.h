// Whole files read into memory, for the version services: programs and
// libraries are small, and a version block is found by searching all of a
// file's bytes.
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"

#include <string>
#include <vector>

namespace platform::version {

// The bytes of the file open on fd, or the errno of the failure. A file over
// 512 MiB is refused (EFBIG): it is not one of ours.
base::Result<std::vector<BYTE>> readAll(int fd);
// Only a regular file is read: a FIFO or a device is refused (ENXIO) at once.
base::Result<std::vector<BYTE>> readFile(const std::string& linuxPath);

} // namespace platform::version
