// The functions of dos/DosPath.h: drive letters and names of DOS paths, and
// the way to the process's drive table for a whole path.
#include "dos/DosPath.h"

#include "DosState.h"
#include "base/PlatformSettings.h"
#include "base/ascii.h"

#include <algorithm>
#include <cerrno>

namespace platform::dos {

int driveNumber(char letter)
{
    const char upper = base::asciiUpper(letter);
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : 0;
}

char driveLetter(int drive)
{
    return static_cast<char>('A' + drive - 1);
}

base::Result<std::optional<int>> takeDrive(std::string_view& dosPath)
{
    if (dosPath.size() < 2 || dosPath[1] != ':')
        return std::optional<int>();
    const int drive = driveNumber(dosPath[0]);
    if (drive == 0)
        return base::Error { EINVAL };
    dosPath.remove_prefix(2);
    return std::optional<int>(drive);
}

std::optional<std::string_view> takeName(std::string_view& path, std::string_view separators)
{
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of(separators), path.size());
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (!name.empty() && name != ".")
            return name;
    }
    return std::nullopt;
}

std::size_t lastNameOffset(std::string_view dosPath)
{
    const std::size_t cut = dosPath.find_last_of("\\/:");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

std::string DosLocation::dosPath() const
{
    std::string path;
    path += driveLetter(drive);
    path += ":\\";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += '\\';
        path += names[i];
    }
    return path;
}

base::Result<DosLocation> resolveDosPath(std::string_view dosPath)
{
    return DosState::get().resolve(dosPath);
}

base::Result<std::string> linuxToDosPath(std::string_view linuxPath)
{
    return DosState::get().toDosPath(linuxPath);
}

void reloadDrives()
{
    base::reloadPlatformSettings();
    DosState::get().reset();
}

} // namespace platform::dos
