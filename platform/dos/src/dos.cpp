#include "dos/dos.h"

#include "Credentials.h"
#include "DirectoryListing.h"
#include "DosState.h"
#include "ReadAhead.h"
#include "dos/Wildcard.h"
#include "base/ascii.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using platform::dos::DirectoryListing;
using platform::dos::DosLocation;
using platform::dos::DosState;
using platform::dos::ReadAhead;
using platform::base::Error;
using platform::base::Result;

namespace {

// ---- find first / next ------------------------------------------------------

struct Search {
    std::shared_ptr<DirectoryListing> listing;
    std::size_t next = 0;
    DirectoryListing::Filter filter;
    bool atRoot = false;  // a drive's root lists no "." and ".."
};

// Searches by the address of their record; guarded by the mutex, which also
// serialises the listings. The read-ahead runs while a walk is under way:
// from a search that enters a subdirectory the directory pass of its parent
// has just returned, until no directory pass is open any more.
struct SearchTable {
    std::mutex mutex;
    std::map<const find_t*, Search> searches;
    ReadAhead readAhead;
};

SearchTable& searchTable()
{
    static SearchTable table;
    return table;
}

void fill(find_t* info, std::string_view name, const DirectoryListing::Details& details)
{
    info->attrib = static_cast<char>(details.attributes);
    info->wr_time = details.time;
    info->wr_date = details.date;
    info->size = static_cast<unsigned long>(details.size);
    const std::size_t length = std::min(name.size(), sizeof info->name - 1);
    std::memcpy(info->name, name.data(), length);
    info->name[length] = '\0';
}

// Moves the search to its next entry; false when there is none.
bool advance(Search& search, find_t* info)
{
    DirectoryListing& listing = *search.listing;
    while (search.next < listing.size()) {
        const std::size_t index = search.next++;
        if (listing.found(index, search.filter, search.atRoot)) {
            fill(info, listing.name(index), listing.details(index));
            return true;
        }
    }
    return false;
}

bool isDirectoryPass(const Search& search)
{
    return (search.filter.mask & _A_SUBDIR) != 0;
}

// The open directory pass whose last found entry is the directory at
// linuxPath: the search of a walk that has just entered it.
Search* passThatEntered(SearchTable& table, const std::string& linuxPath)
{
    for (auto& [record, search] : table.searches) {
        if (!isDirectoryPass(search) || search.next == 0)
            continue;
        // linuxPath is the listed directory, a slash, and the name.
        const std::string& directory = search.listing->linuxPath();
        const std::string_view name = search.listing->name(search.next - 1);
        const std::size_t slash = directory == "/" ? 0 : directory.size();
        if (linuxPath.size() == slash + 1 + name.size() && linuxPath.compare(0, slash, directory, 0, slash) == 0 && linuxPath[slash] == '/'
            && linuxPath.compare(slash + 1, std::string::npos, name) == 0)
            return &search;
    }
    return nullptr;
}

// The listing a search of location starts from: the one just searched, the
// one read ahead, or a new one. A search that a walk makes on entering a
// directory starts reading ahead of it.
// A directory a walk has entered is looked up through the listing of its
// parent that the walk goes through.
Result<std::shared_ptr<DirectoryListing>> listDirectory(SearchTable& table, const DosLocation& location)
{
    const std::size_t depth = location.names.size();
    Search* pass = passThatEntered(table, location.linuxPath);
    const DirectoryListing* parent = pass != nullptr ? pass->listing.get() : nullptr;
    if (auto last = DirectoryListing::lastIfUnchanged(location.linuxPath, depth, parent))
        return last;
    ReadAhead& readAhead = table.readAhead;
    if (auto taken = readAhead.take(location.linuxPath)) {
        // What the directory holds now, should it have changed since.
        if (*taken && DirectoryListing::adoptAsLast(*taken, parent))
            return std::move(*taken);
        return DirectoryListing::open(location.linuxPath, depth);
    }
    auto listing = TRY(DirectoryListing::open(location.linuxPath, depth));
    if (pass != nullptr && !readAhead.covers(location.linuxPath))
        readAhead.start(pass->filter, *pass->listing, pass->next - 1, *listing);
    return listing;
}

// The directory a directory pass of a walk under way lists at linuxPath.
std::shared_ptr<const platform::dos::Directory> walkedDirectory(SearchTable& table, std::string_view linuxPath)
{
    if (!table.readAhead.running())
        return nullptr;
    for (const auto& [record, search] : table.searches) {
        if (isDirectoryPass(search) && search.listing->linuxPath() == linuxPath)
            return search.listing->directory();
    }
    return nullptr;
}

void endReadAheadAfterTheWalk(SearchTable& table)
{
    if (!table.readAhead.running())
        return;
    for (const auto& [record, search] : table.searches) {
        if (isDirectoryPass(search))
            return;
    }
    table.readAhead.stop();
}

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

namespace {

unsigned startSearch(SearchTable& table, const std::string& directory, const std::string& pattern, unsigned attributes, find_t* info)
{
    auto location = DosState::get().resolve(directory.empty() ? "." : directory);
    if (!location || !location->exists() || !platform::dos::validName(pattern)) {
        errno = ENOENT;
        return _DOS_PATH_NOT_FOUND;
    }
    auto listing = listDirectory(table, location.value());
    if (!listing) {
        errno = listing.error().code;
        return _DOS_PATH_NOT_FOUND;
    }
    Search search { listing.value(), 0, { pattern, attributes }, location->names.empty() };
    if (!advance(search, info)) {
        errno = ENOENT;
        return _DOS_FILE_NOT_FOUND;
    }
    table.searches.emplace(info, std::move(search));
    return 0;
}

} // namespace

platform::dos::ReadAhead& platform::dos::findReadAhead()
{
    return searchTable().readAhead;
}

unsigned _dos_findfirst(const char* path, unsigned attributes, find_t* info)
{
    if (path == nullptr || info == nullptr) {
        errno = EINVAL;
        return _DOS_FILE_NOT_FOUND;
    }
    const std::string_view full(path);
    const std::size_t nameStart = platform::dos::lastNameOffset(full);
    const std::string directory(full.substr(0, nameStart));
    const std::string pattern(full.substr(nameStart));

    auto& table = searchTable();
    std::lock_guard lock(table.mutex);
    table.searches.erase(info);
    const unsigned result = startSearch(table, directory, pattern, attributes, info);
    endReadAheadAfterTheWalk(table);
    return result;
}

unsigned _dos_findnext(find_t* info)
{
    auto& table = searchTable();
    std::lock_guard lock(table.mutex);
    auto found = table.searches.find(info);
    if (found == table.searches.end() || !advance(found->second, info)) {
        if (found != table.searches.end()) {
            table.searches.erase(found);
            endReadAheadAfterTheWalk(table);
        }
        errno = ENOENT;
        return _DOS_NO_MORE_FILES;
    }
    return 0;
}

void _dos_findclose(find_t* info)
{
    auto& table = searchTable();
    std::lock_guard lock(table.mutex);
    table.searches.erase(info);
    endReadAheadAfterTheWalk(table);
}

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

    std::shared_ptr<const platform::dos::Directory> directory;
    {
        auto& table = searchTable();
        std::lock_guard lock(table.mutex);
        directory = walkedDirectory(table, std::string_view(next.linuxPath).substr(0, std::max<std::size_t>(slash, 1)));
    }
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

