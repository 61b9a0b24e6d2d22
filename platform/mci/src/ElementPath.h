// The Linux path of an element name as a program gives it: a DOS path
// (C:\SOUNDS\DING.WAV, through the drive table, without regard to case
// where the exact case does not exist), or an absolute Linux path.
#pragma once

#include <optional>
#include <string>

namespace platform::mci {

// Nothing when the name's drive or directory does not exist.
std::optional<std::string> elementPath(const std::string& name);

} // namespace platform::mci
