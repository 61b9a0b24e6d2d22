#include "base/PlatformSettings.h"

#include "base/IniFile.h"
#include "base/XdgDirectories.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::base {
namespace {

struct Config {
    std::mutex mutex;
    std::optional<IniFile> file; // guarded by mutex

    const IniFile& get()
    {
        if (!file)
            file = readFile(platformIniPath());
        return *file;
    }

    // A file that cannot be used is said on standard error, and the
    // built-in settings hold.
    static IniFile readFile(const std::string& path)
    {
        auto file = IniFile::read(path);
        if (file)
            return std::move(file).value();
        if (file.error().code != ENOENT)
            std::fprintf(stderr, "%s: %s: %s; the built-in settings are used instead\n", program_invocation_short_name,
                path.c_str(), file.error().describe().c_str());
        return IniFile {};
    }
};

Config& config()
{
    static Config instance;
    return instance;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string platformIniPath()
{
    if (auto path = environment("OMBRELO_PLATFORM_INI"); !path.empty())
        return path;
    return configHome() + "/ombrelo/platform.ini";
}

std::optional<std::string> platformSetting(std::string_view section, std::string_view key)
{
    auto& c = config();
    std::lock_guard lock(c.mutex);
    return c.get().value(section, key);
}

std::string platformSetting(std::string_view section, std::string_view key, std::string_view fallback)
{
    auto value = platformSetting(section, key);
    return value ? *value : std::string(fallback);
}

std::vector<std::pair<std::string, std::string>> platformSection(std::string_view section)
{
    auto& c = config();
    std::lock_guard lock(c.mutex);
    return c.get().entries(section);
}

void reloadPlatformSettings()
{
    auto& c = config();
    std::lock_guard lock(c.mutex);
    c.file.reset();
}

} // namespace platform::base
