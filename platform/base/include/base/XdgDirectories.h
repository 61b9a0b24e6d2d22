// The user's base directories after the XDG Base Directory rules: the
// variable when it is set and not empty, else its default below the home
// directory. Read from the environment at each call.
#pragma once

#include <optional>
#include <string>

namespace platform::base {

// $HOME, or "" when it is unset.
std::string homeDirectory();
// $XDG_CONFIG_HOME, else ~/.config.
std::string configHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::string dataHome();
// $XDG_RUNTIME_DIR when it is an absolute path; it has no default, so
// nullopt otherwise, and the caller chooses its own fallback.
std::optional<std::string> runtimeDirectory();

} // namespace platform::base
