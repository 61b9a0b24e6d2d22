// The Linux path of an element name as a program gives it.
#pragma once

#include <string>

namespace platform::mci {

std::string elementPath(const std::string& name);

} // namespace platform::mci
