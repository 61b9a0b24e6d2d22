// Opening files by Linux path without the two traps of a shared or foreign
// file system: a FIFO or a device that blocks the opener, and a name another
// user has planted. Descriptors are close-on-exec.
#pragma once

#include "base/Result.h"

#include <string>

namespace platform::base {

// The regular file at path, open for reading. Nothing else is opened: a
// FIFO does not wait for a writer and a device is never opened (ENXIO), a
// directory is EISDIR.
Result<int> openRegularFile(const std::string& path);

// A file this user writes, in a directory others may write too (/tmp, a
// shared folder): opened for writing with flags (O_APPEND, O_TRUNC...) and
// made with mode when missing. A symbolic link another user planted there
// is not followed, and a regular file another user owns is neither written
// nor truncated. Links of this user's or of the system's (/dev/stderr),
// devices and pipes are written; opening never waits for a reader.
Result<int> openOwnFileForWriting(const std::string& path, int flags, int mode = 0666);

} // namespace platform::base
