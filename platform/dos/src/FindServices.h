// What the find services share with the rest of the DOS services: the
// directories a walk under way has listed.
#pragma once

#include "DirectoryListing.h"

#include <memory>
#include <string_view>

namespace platform::dos {

// The directory that a directory pass of a walk under way lists at
// linuxPath; null when there is none.
std::shared_ptr<const Directory> walkedDirectory(std::string_view linuxPath);

} // namespace platform::dos
