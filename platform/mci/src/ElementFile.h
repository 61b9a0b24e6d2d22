// Opening the file of an element. What is not a regular file (a directory,
// a FIFO, a device) is refused from its type alone, before it is opened for
// reading, so that nothing blocks and no device is touched; and each reason
// a file cannot be used has its own MCI error.
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"

#include <string>

namespace platform::mci {

// A descriptor open for reading on the regular file at `path`. Fails with
// the errno code of what is wrong: ENOENT (or ENOTDIR, ELOOP...) when there
// is no such file, EISDIR for a directory, ENXIO for another kind of file,
// EACCES when it may not be read.
base::Result<int> openElementFile(const std::string& path);

// The MCI error for a failure to use an element's file: an errno code from
// opening or reading it, or code 0 for a file read whole that the device
// cannot make sense of.
DWORD elementFileError(const base::Error& error);

} // namespace platform::mci
