#include "base/XdgDirectories.h"

#include <cstdlib>

namespace platform::base {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string directoryOr(const char* name, const char* belowHome)
{
    std::string value = environment(name);
    return !value.empty() ? value : homeDirectory() + belowHome;
}

} // namespace

std::string homeDirectory()
{
    return environment("HOME");
}

std::string configHome()
{
    return directoryOr("XDG_CONFIG_HOME", "/.config");
}

std::string dataHome()
{
    return directoryOr("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> runtimeDirectory()
{
    std::string value = environment("XDG_RUNTIME_DIR");
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    return value;
}

} // namespace platform::base
