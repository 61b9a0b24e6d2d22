#include "DosState.h"

#include "base/PlatformSettings.h"
#include "base/XdgDirectories.h"
#include "base/ansi.h"
#include "base/ascii.h"
#include "base/utf8.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dos {
namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// An absolute directory with symbolic links resolved where it exists.
std::optional<std::string> normaliseRoot(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    std::string root = real ? std::string(real.get()) : path;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

int driveFromKey(std::string_view key)
{
    if (key.size() == 2 && key[1] == ':')
        key.remove_suffix(1);
    return key.size() == 1 ? driveNumber(key[0]) : 0;
}

// The status of directory/name (through links when followed is given, and
// kept there); false when there is none.
base::Result<bool> lookUp(const std::string& directory, std::string_view name, struct stat* followed)
{
    struct stat own;
    const std::string path = joinLinux(directory, name);
    if ((followed != nullptr ? ::stat(path.c_str(), followed) : ::lstat(path.c_str(), &own)) == 0)
        return true;
    if (errno != ENOENT)
        return base::Error { errno };
    return false;
}

// The name in directory that name stands for: the exact bytes when they
// exist; else, for a name that is not UTF-8, those bytes read as
// Windows-1252 and written in UTF-8; else the first name the directory
// lists that equals it without regard to case, either read so. With
// followed, the name is looked up through links and its status kept there.
base::Result<std::optional<std::string>> findName(
    const std::string& directory, std::string_view name, struct stat* followed)
{
    if (TRY(lookUp(directory, name, followed)))
        return std::optional<std::string>(std::string(name));
    if (!base::isValidUtf8(name)) {
        std::string utf8 = base::ansiToUtf8(name);
        if (TRY(lookUp(directory, utf8, followed)))
            return std::optional<std::string>(std::move(utf8));
    }
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return base::Error { errno };
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (base::ansiEqualsNoCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (found && followed != nullptr && ::stat(joinLinux(directory, *found).c_str(), followed) != 0)
        return base::Error { errno };
    return found;
}

// The path's names as they are written, when every one of them exists under
// location exactly so: a single look-up instead of one a name. Empty when it
// takes the name-by-name walk (a "..", a name that is not valid, a name to
// find without regard to case, or a failure to report as that walk does).
std::optional<DosLocation> lookUpWhole(const DosLocation& location, std::string_view dosPath, struct stat* followed)
{
    // One name costs one look-up either way.
    std::string_view counted = dosPath;
    if (!takeName(counted) || !takeName(counted))
        return std::nullopt;
    DosLocation whole = location;
    while (const auto name = takeName(dosPath)) {
        if (*name == ".." || !validName(*name))
            return std::nullopt;
        whole.names.emplace_back(*name);
        whole.linuxPath = joinLinux(whole.linuxPath, *name);
    }
    struct stat own;
    struct stat* info = followed != nullptr ? followed : &own;
    if ((followed != nullptr ? ::stat(whole.linuxPath.c_str(), info) : ::lstat(whole.linuxPath.c_str(), info)) != 0)
        return std::nullopt;
    whole.existing = whole.names.size();
    return whole;
}

// Goes from location to its parent; ENOENT above the drive's root.
base::Result<void> goUp(DosLocation& location)
{
    if (location.names.empty())
        return base::Error { ENOENT };
    location.names.pop_back();
    location.existing = location.names.size();
    location.linuxPath = location.linuxPath.substr(0, location.linuxPath.rfind('/'));
    if (location.linuxPath.empty())
        location.linuxPath = "/";
    return {};
}

// Follows the path's names from location one by one, each found without
// regard to case; the last may be missing. With info, the status of the
// result (when it exists) is given there.
base::Result<DosLocation> walkNames(DosLocation location, std::string_view dosPath, struct stat* info)
{
    bool looked = false; // info holds the status of the path so far
    while (const auto name = takeName(dosPath)) {
        if (!location.exists())
            return base::Error { ENOENT }; // a name below one that does not exist
        looked = false;
        if (*name == "..") {
            TRY(goUp(location));
            continue;
        }
        if (!validName(*name))
            return base::Error { EINVAL };
        const std::optional<std::string> found = TRY(findName(location.linuxPath, *name, info));
        const std::string actual = found ? *found : std::string(*name);
        location.names.push_back(actual);
        if (found) {
            location.existing = location.names.size();
            looked = info != nullptr;
        }
        location.linuxPath = joinLinux(location.linuxPath, actual);
    }
    if (info != nullptr && !looked && location.exists() && ::stat(location.linuxPath.c_str(), info) != 0)
        return base::Error { errno };
    return location;
}

} // namespace

std::string joinLinux(const std::string& directory, std::string_view name)
{
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// Any bytes but NUL: a name that is not UTF-8 is read as Windows-1252.
bool validName(std::string_view name)
{
    return name.find('\0') == std::string_view::npos;
}

DosState& DosState::get()
{
    static DosState state;
    return state;
}

void DosState::reset()
{
    std::lock_guard lock(m_mutex);
    m_loaded = false;
}

void DosState::ensureLoadedLocked()
{
    if (!m_loaded)
        loadLocked();
}

void DosState::loadLocked()
{
    m_loaded = true;
    m_drives = {};
    std::array<std::string, DriveCount + 1> roots;
    roots[HomeDrive] = base::homeDirectory();
    roots[RootDrive] = "/";
    for (const auto& [key, value] : base::platformSection("Drives")) {
        if (const int drive = driveFromKey(key); drive != 0)
            roots[static_cast<std::size_t>(drive)] = value; // an empty value unmaps the drive
    }
    for (int drive = 1; drive <= DriveCount; ++drive) {
        if (auto root = normaliseRoot(roots[static_cast<std::size_t>(drive)])) {
            DosLocation top;
            top.drive = drive;
            top.linuxPath = *root;
            m_drives[static_cast<std::size_t>(drive)] = Drive { *root, top };
        }
    }

    // Start on the drive and in the directory that hold the working directory.
    m_currentDrive = HomeDrive;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) {
        if (auto start = toLocationLocked(cwd)) {
            m_currentDrive = start->drive;
            m_drives[static_cast<std::size_t>(start->drive)]->current = start.value();
            return;
        }
    }
    if (!m_drives[HomeDrive]) {
        for (int drive = 1; drive <= DriveCount; ++drive) {
            if (m_drives[static_cast<std::size_t>(drive)]) {
                m_currentDrive = drive;
                break;
            }
        }
    }
}

int DosState::currentDrive()
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    return m_currentDrive;
}

bool DosState::setCurrentDrive(int drive)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    if (drive < 1 || drive > DriveCount || !m_drives[static_cast<std::size_t>(drive)])
        return false;
    m_currentDrive = drive;
    return true;
}

base::Result<DosLocation> DosState::resolve(std::string_view dosPath, struct stat* info)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    DosLocation start = TRY(startLocked(dosPath));
    if (start.exists()) {
        if (auto whole = lookUpWhole(start, dosPath, info))
            return std::move(*whole);
    }
    return walkNames(std::move(start), dosPath, info);
}

// Where a path starts: its drive's root or current directory. The drive,
// when the path names one, is taken off its front.
base::Result<DosLocation> DosState::startLocked(std::string_view& dosPath)
{
    const int drive = TRY(takeDrive(dosPath)).value_or(m_currentDrive);
    const auto& entry = m_drives[static_cast<std::size_t>(drive)];
    if (!entry)
        return base::Error { ENODEV };
    if (dosPath.empty() || !isSeparator(dosPath.front()))
        return entry->current;
    DosLocation root;
    root.drive = drive;
    root.linuxPath = entry->root;
    return root;
}

const DosState::Drive* DosState::driveLocked(int drive)
{
    ensureLoadedLocked();
    if (drive == 0)
        drive = m_currentDrive;
    if (drive < 1 || drive > DriveCount || !m_drives[static_cast<std::size_t>(drive)])
        return nullptr;
    return &*m_drives[static_cast<std::size_t>(drive)];
}

base::Result<DosLocation> DosState::currentDirectory(int drive)
{
    std::lock_guard lock(m_mutex);
    const Drive* mapped = driveLocked(drive);
    if (mapped == nullptr)
        return base::Error { ENODEV };
    return mapped->current;
}

base::Result<std::string> DosState::currentDosPath(int drive)
{
    std::lock_guard lock(m_mutex);
    const Drive* mapped = driveLocked(drive);
    if (mapped == nullptr)
        return base::Error { ENODEV };
    return mapped->current.dosPath();
}

void DosState::setCurrentDirectory(DosLocation location)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    if (auto& drive = m_drives[static_cast<std::size_t>(location.drive)])
        drive->current = std::move(location);
}

base::Result<std::string> DosState::toDosPath(std::string_view linuxPath)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    auto location = toLocationLocked(linuxPath);
    if (!location)
        return location.error();
    return location->dosPath();
}

base::Result<DosLocation> DosState::toLocationLocked(std::string_view linuxPath)
{
    if (linuxPath.empty() || linuxPath.front() != '/')
        return base::Error { EINVAL };
    int best = 0;
    std::size_t bestLength = 0;
    for (int drive = 1; drive <= DriveCount; ++drive) {
        const auto& entry = m_drives[static_cast<std::size_t>(drive)];
        if (!entry)
            continue;
        const std::string& root = entry->root;
        const bool holds = root == "/" || linuxPath == root
            || (linuxPath.size() > root.size() && linuxPath.substr(0, root.size()) == root
                && linuxPath[root.size()] == '/');
        if (holds && (best == 0 || root.size() > bestLength)) {
            best = drive;
            bestLength = root.size();
        }
    }
    if (best == 0)
        return base::Error { ENOENT };
    DosLocation location;
    location.drive = best;
    location.linuxPath = m_drives[static_cast<std::size_t>(best)]->root;
    std::string_view rest = linuxPath.substr(bestLength == 1 ? 0 : bestLength);
    while (const auto name = takeName(rest, "/")) {
        // A backslash cannot be named in a DOS path.
        if (*name == ".." || !validName(*name) || name->find('\\') != std::string_view::npos)
            return base::Error { EINVAL };
        location.names.emplace_back(*name);
        location.linuxPath = joinLinux(location.linuxPath, *name);
    }
    location.existing = location.names.size();
    return location;
}

} // namespace platform::dos
