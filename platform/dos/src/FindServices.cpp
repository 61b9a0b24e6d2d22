#include "dos/dos.h"

#include "DirectoryListing.h"
#include "DosState.h"
#include "FindServices.h"
#include "ReadAhead.h"
#include "base/SessionEnd.h"
#include "dos/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

using platform::base::Result;
using platform::dos::DirectoryListing;
using platform::dos::DosLocation;
using platform::dos::DosState;
using platform::dos::ReadAhead;

namespace {

struct Search {
    std::shared_ptr<DirectoryListing> listing;
    std::size_t next = 0;
    DirectoryListing::Filter filter;
    bool atRoot = false; // a drive's root lists no "." and ".."
};

// Searches by the address of their record; guarded by the mutex, which also
// serialises the listings. A walk is under way from the first directory
// pass that opens until no directory pass is open any more. It lists each
// directory once, by device and inode, however many links lead to it: the
// first path it is listed under keeps it. The read-ahead runs from a search
// that enters a subdirectory the directory pass of its parent has just
// returned, until the walk ends.
struct SearchTable {
    std::mutex mutex;
    std::map<const find_t*, Search> searches;
    std::unordered_map<DirectoryListing::Identity, std::string, DirectoryListing::IdentityHash>
        walked; // to its Linux path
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

// Moves the search to its next entry; false when there is none, or when the
// session is ending: a walk then stops at its next entry.
bool advance(Search& search, find_t* info)
{
    if (platform::base::sessionEndRequested())
        return false;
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
        if (linuxPath.size() == slash + 1 + name.size() && linuxPath.compare(0, slash, directory, 0, slash) == 0
            && linuxPath[slash] == '/' && linuxPath.compare(slash + 1, std::string::npos, name) == 0)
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

bool walkUnderWay(const SearchTable& table)
{
    for (const auto& [record, search] : table.searches) {
        if (isDirectoryPass(search))
            return true;
    }
    return false;
}

// Whether a walk may list the directory: false when it has listed it under
// another path already.
bool firstVisit(SearchTable& table, const DirectoryListing& listing)
{
    const auto [visit, added] = table.walked.emplace(listing.identity(), listing.linuxPath());
    return added || visit->second == listing.linuxPath();
}

void endWalkWhenDone(SearchTable& table)
{
    if (walkUnderWay(table))
        return;
    table.walked.clear();
    if (table.readAhead.running())
        table.readAhead.stop();
}

unsigned startSearch(
    SearchTable& table, const std::string& directory, const std::string& pattern, unsigned attributes, find_t* info)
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
    const bool inWalk = isDirectoryPass(search) || walkUnderWay(table);
    if ((inWalk && !firstVisit(table, *search.listing)) || !advance(search, info)) {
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

std::shared_ptr<const platform::dos::Directory> platform::dos::walkedDirectory(std::string_view linuxPath)
{
    auto& table = searchTable();
    std::lock_guard lock(table.mutex);
    if (!table.readAhead.running())
        return nullptr;
    for (const auto& [record, search] : table.searches) {
        if (isDirectoryPass(search) && search.listing->linuxPath() == linuxPath)
            return search.listing->directory();
    }
    return nullptr;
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
    endWalkWhenDone(table);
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
            endWalkWhenDone(table);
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
    endWalkWhenDone(table);
}
