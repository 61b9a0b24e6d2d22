// Whether a file is in use: the program or a mapped library of a running
// process. Only processes this user may inspect are seen, which are the ones
// whose files this user installs.
#pragma once

#include <sys/stat.h>

namespace platform::version {

bool isFileInUse(const struct stat& file);

} // namespace platform::version
