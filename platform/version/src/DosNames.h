// Joining DOS directory and file names as the version services receive them.
#pragma once

#include <string>
#include <string_view>

namespace platform::version {

// "C:\DIR" and "A.EXE" give "C:\DIR\A.EXE"; a directory that ends in a
// backslash or a slash gets no second one; the bare drive "A:" gives "A:\A.EXE"; an empty one the name alone.
std::string joinDosPath(std::string_view directory, std::string_view name);

} // namespace platform::version
