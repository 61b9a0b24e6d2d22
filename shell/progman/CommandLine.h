// The command line of a program item, as a DOS path and arguments, turned
// into what a desktop entry starts: the program's Linux path and the
// arguments. The program is found through the drive table; a name without
// an extension is also tried with ".exe".
#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace progman {

// The program (an executable file) first, then the arguments. DOS names may
// hold spaces, so the longest start of the line that names a program is
// taken; a program in double quotes is taken as quoted.
platform::base::Result<std::vector<std::string>> resolveCommandLine(std::string_view commandLine);

// The Linux path of an existing file named by a DOS path.
platform::base::Result<std::string> resolveFile(std::string_view dosPath);
// The Linux path of an existing directory named by a DOS path.
platform::base::Result<std::string> resolveDirectory(std::string_view dosPath);

} // namespace progman
