#include "dos/dos.h"

#include "Credentials.h"
#include "DirectoryListing.h"
#include "DosState.h"
#include "FindServices.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::base::Error;
using platform::base::Result;
using platform::dos::DosLocation;
using platform::dos::DosState;

namespace {

// ---- helpers ------------------------------------------------------------------

int fail(int error)
{
    errno = error;
    return -1;
}

// Copies text into buffer (or a new one when buffer is NULL); NULL with
// ERANGE when it does not fit.
char* copyOut(const std::string& text, char* buffer, std::size_t size)
{
    if (buffer == nullptr) {
        buffer = static_cast<char*>(std::malloc(std::max(size, text.size() + 1)));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (text.size() + 1 > size) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// An existing path, or the errno of why not.
Result<DosLocation> existing(const char* path)
{
    if (path == nullptr)
        return Error { EINVAL };
    if (*path == '\0')
        return Error { ENOENT };
    auto location = DosState::get().resolve(path);
    if (location && !location->exists())
        return Error { ENOENT };
    return location;
}

int onLinux(int result)
{
    return result == 0 ? 0 : -1;
}

} // namespace

void _dos_getdrive(unsigned* drive)
{
    if (drive != nullptr)
        *drive = static_cast<unsigned>(DosState::get().currentDrive());
}

void _dos_setdrive(unsigned drive, unsigned* drives)
{
    DosState::get().setCurrentDrive(static_cast<int>(drive));
    if (drives != nullptr)
        *drives = DosState::DriveCount;
}

int _getdrive()
{
    return DosState::get().currentDrive();
}

int _chdrive(int drive)
{
    return DosState::get().setCurrentDrive(drive) ? 0 : fail(ENODEV);
}

char* _getcwd(char* buffer, int maxLength)
{
    return _getdcwd(0, buffer, maxLength);
}

char* _getdcwd(int drive, char* buffer, int maxLength)
{
    if (buffer != nullptr && maxLength <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    auto current = DosState::get().currentDosPath(drive);
    if (!current) {
        errno = current.error().code;
        return nullptr;
    }
    return copyOut(current.value(), buffer, maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0);
}

namespace {

// During a walk, entering a subdirectory of the directory that a directory
// pass lists, or going back up to that directory from one, looks one name up
// through a directory the walk has listed (the subdirectory's, or the
// directory's own name in its parent) instead of the whole path again.
// nullopt when the path is no such step, or the name is not there as
// written.
std::optional<int> stepOfAWalk(const char* path)
{
    const std::string_view step(path);
    const bool up = step == "..";
    if (!up && (step == "." || step.find_first_of("\\/:") != std::string_view::npos || !platform::dos::validName(step)))
        return std::nullopt;
    auto current = DosState::get().currentDirectory(0);
    // Going up to a drive's root takes its whole path: it has no parent here.
    if (!current || (up && current->names.size() < 2))
        return std::nullopt;
    DosLocation next = std::move(current.value());
    if (up) {
        next.names.pop_back();
        next.linuxPath.resize(next.linuxPath.rfind('/'));
    } else {
        next.names.emplace_back(step);
        next.linuxPath = platform::dos::joinLinux(next.linuxPath, step);
    }
    next.existing = next.names.size();
    const std::size_t slash = next.linuxPath.rfind('/');

    const auto directory
        = platform::dos::walkedDirectory(std::string_view(next.linuxPath).substr(0, std::max<std::size_t>(slash, 1)));
    struct stat info;
    if (directory == nullptr || ::fstatat(directory->fd(), next.linuxPath.c_str() + slash + 1, &info, 0) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return fail(ENOTDIR);
    if (!platform::dos::mayEnter(info, platform::dos::Credentials::ofProcess()))
        return fail(EACCES);
    DosState::get().setCurrentDirectory(std::move(next));
    return 0;
}

} // namespace

int _chdir(const char* path)
{
    if (path == nullptr || *path == '\0')
        return fail(path == nullptr ? EINVAL : ENOENT);
    if (const auto stepped = stepOfAWalk(path))
        return *stepped;
    struct stat info;
    auto location = DosState::get().resolve(path, &info);
    if (!location)
        return fail(location.error().code);
    if (!location->exists())
        return fail(ENOENT);
    if (!S_ISDIR(info.st_mode))
        return fail(ENOTDIR);
    if (!platform::dos::mayEnter(info, platform::dos::Credentials::ofProcess()))
        return fail(EACCES);
    DosState::get().setCurrentDirectory(std::move(location.value()));
    return 0;
}

char* _fullpath(char* buffer, const char* path, std::size_t maxLength)
{
    if (path == nullptr || *path == '\0')
        return _getcwd(buffer, static_cast<int>(maxLength));
    // By the names alone: the current directory, then the path's own names.
    std::string_view rest(path);
    const auto named = platform::dos::takeDrive(rest);
    if (!named) {
        errno = named.error().code;
        return nullptr;
    }
    const int drive = named.value().value_or(DosState::get().currentDrive());
    std::vector<std::string> names;
    if (rest.empty() || (rest.front() != '\\' && rest.front() != '/')) {
        auto current = DosState::get().currentDirectory(drive);
        if (!current) {
            errno = current.error().code;
            return nullptr;
        }
        names = current->names;
    }
    while (const auto name = platform::dos::takeName(rest)) {
        if (*name == "..") {
            if (names.empty()) {
                errno = ENOENT;
                return nullptr;
            }
            names.pop_back();
        } else if (!platform::dos::validName(*name)) {
            errno = EINVAL;
            return nullptr;
        } else {
            names.emplace_back(*name);
        }
    }
    DosLocation location;
    location.drive = drive;
    location.names = std::move(names);
    return copyOut(location.dosPath(), buffer, maxLength);
}

int _mkdir(const char* path)
{
    if (path == nullptr || *path == '\0')
        return fail(path == nullptr ? EINVAL : ENOENT);
    auto location = DosState::get().resolve(path);
    if (!location)
        return fail(location.error().code);
    if (location->exists())
        return fail(EEXIST);
    return onLinux(::mkdir(location->linuxPath.c_str(), 0777));
}

int _access(const char* path, int mode)
{
    auto location = existing(path);
    if (!location)
        return fail(location.error().code);
    int linuxMode = F_OK;
    if (mode & _ACCESS_WRITE)
        linuxMode |= W_OK;
    if (mode & _ACCESS_READ)
        linuxMode |= R_OK;
    return onLinux(::access(location->linuxPath.c_str(), linuxMode));
}

int _unlink(const char* path)
{
    auto location = existing(path);
    if (!location)
        return fail(location.error().code);
    return onLinux(::unlink(location->linuxPath.c_str()));
}
