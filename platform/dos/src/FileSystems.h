// Which mounts hold virtual file systems (proc, sysfs, devtmpfs, cgroup and
// the like): the kernel's views of itself, which hold no documents or media
// and whose links lead round without end. Each mount's type is read once,
// from the process's mount table; thread-safe.
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace platform::dos {

// mountId as statx gives it (0: unknown, then not virtual); device that of
// the directory on it, which tells a mount from a later one that reuses its
// number.
bool onVirtualFileSystem(std::uint64_t mountId, dev_t device);

} // namespace platform::dos
