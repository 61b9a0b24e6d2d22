// The platform's settings file, platform.ini: the file OMBRELO_PLATFORM_INI
// names, else $XDG_CONFIG_HOME/ombrelo/platform.ini (~/.config when
// XDG_CONFIG_HOME is unset), which every module reads its section of:
// [Drives] (dos), [Sound] and [mci extensions] (mci), [Shell] (dde).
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

namespace platform::base {

std::string platformIniPath();

// A setting, without regard to the case of section and key.
std::optional<std::string> platformSetting(std::string_view section, std::string_view key);
std::string platformSetting(std::string_view section, std::string_view key, std::string_view fallback);
// Every key and value of a section, in file order.
std::vector<std::pair<std::string, std::string>> platformSection(std::string_view section);

// Reads the file again, from the path the environment names now. For
// tests, which point OMBRELO_PLATFORM_INI at a file of their own; DOS
// drives are built from it by dos's reloadDrives.
void reloadPlatformSettings();

} // namespace platform::base
