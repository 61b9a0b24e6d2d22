// The platform's settings file, platform.ini: the file OMBRELO_PLATFORM_INI
// names, else $XDG_CONFIG_HOME/ombrelo/platform.ini (~/.config when
// XDG_CONFIG_HOME is unset). Sections [Drives], [Sound], [mci extensions].
// Read once, on first use; a missing file means every built-in default, and
// so does one that is not a regular file or is larger than 1 MiB (said on
// standard error).
// Safe to call from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::dos {

std::string platformIniPath();

// A setting, without regard to the case of section and key.
std::optional<std::string> platformSetting(std::string_view section, std::string_view key);
std::string platformSetting(std::string_view section, std::string_view key, std::string_view fallback);
// Every key and value of a section, in file order.
std::vector<std::pair<std::string, std::string>> platformSection(std::string_view section);

// Reads the file again, from the path the environment names now, and
// builds the drive table, current drive and current directories afresh
// from it and the working directory. For tests, which point
// OMBRELO_PLATFORM_INI at a file with a [Drives] section of their own.
void reloadPlatformConfig();

} // namespace platform::dos
