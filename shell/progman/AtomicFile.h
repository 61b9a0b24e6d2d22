// Files replaced whole: the text goes to a temporary file beside the target,
// is synced, and is renamed over it, so a reader sees the old file or the
// new one, never a part.
#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>

namespace progman {

// Writes the temporary file (its directory is made when missing) and returns
// its path; commitFile then puts it in place.
platform::base::Result<std::string> prepareFile(const std::string& path, std::string_view text);
platform::base::Result<void> commitFile(const std::string& temporary, const std::string& path);

platform::base::Result<void> writeFileAtomically(const std::string& path, std::string_view text);

} // namespace progman
