#include "DirectoryListing.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "DosState.h"
#include "FileSystems.h"
#include "dos/Wildcard.h"
#include "dos/dos.h"

namespace platform::dos {
namespace {

// The one listing kept for reuse. No lock guards it here, so calls to open, lastIfUnchanged and
// adoptAsLast must not overlap; readWhole does not touch it.
std::shared_ptr<DirectoryListing>& lastListing()
{
    static std::shared_ptr<DirectoryListing> listing;
    return listing;
}

bool earlier(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

void convertTime(time_t seconds, std::uint16_t& time, std::uint16_t& date)
{
    tm local {};
    if (::localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1; // 1 January 1980, the first day DOS can name
        return;
    }
    const int year = std::min(local.tm_year - 80, 127);
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<std::uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// The status of name in the directory fd (links followed, unless flags say
// otherwise), and the mount it is on (0 when the system does not say).
bool statWithMount(int fd, const char* name, int flags, struct stat& info, std::uint64_t& mountId)
{
    struct statx status;
    if (::statx(fd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_MNT_ID, &status) != 0)
        return false;
    info = {};
    info.st_dev = makedev(status.stx_dev_major, status.stx_dev_minor);
    info.st_ino = status.stx_ino;
    info.st_mode = status.stx_mode;
    info.st_nlink = status.stx_nlink;
    info.st_uid = status.stx_uid;
    info.st_gid = status.stx_gid;
    info.st_size = static_cast<off_t>(status.stx_size);
    info.st_mtim = { status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec };
    info.st_ctim = { status.stx_ctime.tv_sec, status.stx_ctime.tv_nsec };
    // The kernel sets the mask bit only when it supplied the mount id; without it the field must
    // not be used.
    mountId = (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0;
    return true;
}

// The last name of a path below a directory.
const char* lastName(const std::string& linuxPath)
{
    // The pointer leads into linuxPath itself, so it holds only as long as that string is alive
    // and unmodified.
    return linuxPath.c_str() + linuxPath.rfind('/') + 1;
}

} // namespace

Directory::~Directory()
{
    ::close(m_fd);
}

bool DirectoryListing::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec
        && modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec
        && changed.tv_nsec == other.changed.tv_nsec;
}

DirectoryListing::Stamp DirectoryListing::stampOf(const struct stat& info)
{
    return Stamp { info.st_dev, info.st_ino, info.st_mtim, info.st_ctim };
}

DirectoryListing::~DirectoryListing() = default;

std::shared_ptr<DirectoryListing> DirectoryListing::lastIfUnchanged(
    const std::string& linuxPath, std::size_t depth, const DirectoryListing* parent)
{
    const auto& last = lastListing();
    if (last && last->m_path == linuxPath && last->m_depth == depth && last->unchanged(parent))
        return last;
    return nullptr;
}

base::Result<std::shared_ptr<DirectoryListing>> DirectoryListing::open(const std::string& linuxPath, std::size_t depth)
{
    std::shared_ptr<DirectoryListing> listing(new DirectoryListing);
    listing->m_depth = depth;
    auto done = listing->read(linuxPath, nullptr, std::nullopt);
    if (!done)
        return done.error();
    // Replaced only after a successful read; a failure leaves the previous listing in place.
    lastListing() = listing;
    return listing;
}

base::Result<std::shared_ptr<DirectoryListing>> DirectoryListing::readWhole(
    const Subdirectory& subdirectory, std::size_t depth, MountFlags& mounts)
{
    std::shared_ptr<DirectoryListing> listing(new DirectoryListing);
    listing->m_depth = depth;
    listing->m_mounts = &mounts;
    auto done = listing->read(subdirectory.linuxPath, subdirectory.parentDirectory.get(), subdirectory.status);
    if (!done)
        return done.error();
    for (std::size_t index = 0; index < listing->size(); ++index) {
        if (subdirectory.parent && listing->name(index) == "..") {
            listing->m_entries[index].details = *subdirectory.parent;
            listing->m_entries[index].detailsKnown = true;
        }
        listing->searchAttributes(index);
        listing->details(index);
    }
    listing->m_mounts = nullptr;
    return listing;
}

bool DirectoryListing::adoptAsLast(const std::shared_ptr<DirectoryListing>& listing, const DirectoryListing* parent)
{
    // The listing may have been read some time ago, so it is compared with the directory as it is
    // now before it is kept.
    if (!listing->unchanged(parent))
        return false;
    lastListing() = listing;
    return true;
}

// The directory's names are those read when it is known unchanged since:
// its stamp is the same, and was already older than the reading.
bool DirectoryListing::unchanged(const DirectoryListing* parent) const
{
    if (!m_reusable)
        return false;
    struct stat info;
    const int looked = parent != nullptr ? ::fstatat(parent->m_directory->fd(), lastName(m_path), &info, 0)
                                         : ::stat(m_path.c_str(), &info);
    return looked == 0 && stampOf(info) == m_stamp;
}

base::Result<bool> DirectoryListing::read(
    const std::string& linuxPath, const Directory* parent, const std::optional<Status>& known)
{
    // A change made after this moment gets a time stamp no earlier than it;
    // only a directory whose stamp is older than this can be known unchanged
    // by its stamp later (file system clocks are coarse).
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);

    m_path = linuxPath;
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int fd
        = parent != nullptr ? ::openat(parent->fd(), lastName(linuxPath), flags) : ::open(linuxPath.c_str(), flags);
    if (fd < 0)
        return base::Error { errno };
    m_directory = std::make_shared<const Directory>(fd);
    if (known) {
        m_status = *known;
    } else {
        if (!statWithMount(fd, "", AT_EMPTY_PATH, m_status.info, m_status.mountId))
            return base::Error { errno };
        m_status.readOnlyMount = readOnlyMount(m_status.mountId, linuxPath);
    }
    m_stamp = stampOf(m_status.info);
    m_reusable = earlier(m_status.info.st_mtim, now) && earlier(m_status.info.st_ctim, now);
    if (onVirtualFileSystem(m_status.mountId, m_status.info.st_dev))
        return true; // no media there, and links that lead round without end

    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t length = ::getdents64(fd, buffer, sizeof buffer);
        if (length < 0)
            return base::Error { errno };
        if (length == 0)
            break;
        // Most directories come in one read: room for as many entries of
        // short names as it holds.
        if (m_entries.empty()) {
            m_entries.reserve(static_cast<std::size_t>(length) / 24);
            m_names.reserve(static_cast<std::size_t>(length));
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const std::size_t nameLength = std::char_traits<char>::length(entry->d_name);
            const std::string_view entryName(entry->d_name, nameLength);
            Entry item;
            item.nameOffset = static_cast<std::uint32_t>(m_names.size());
            item.nameLength = static_cast<std::uint16_t>(nameLength);
            item.type = entry->d_type;
            item.nameable = entryName.find('\\') == std::string_view::npos && validName(entryName);
            m_entries.push_back(item);
            m_names.append(entry->d_name, nameLength + 1);
        }
    }
    return true;
}

std::string_view DirectoryListing::name(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    return std::string_view(m_names.data() + entry.nameOffset, entry.nameLength);
}

bool DirectoryListing::found(std::size_t index, const Filter& filter, bool atRoot)
{
    const std::string_view entryName = name(index);
    if (atRoot && (entryName == "." || entryName == ".."))
        return false;
    // A name no DOS path can name again is not found at all.
    if (!m_entries[index].nameable || !matchesWildcard(filter.pattern, entryName))
        return false;
    // The bits an entry must not have. With a mask of _A_SUBDIR they are hidden and system: a
    // plain directory (0x10) is found, a hidden one (0x12) is not.
    const unsigned excluded = ~filter.mask & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR);
    const std::optional<unsigned char> attributes = searchAttributes(index);
    return attributes && (*attributes & excluded) == 0;
}

std::vector<DirectoryListing::Subdirectory> DirectoryListing::subdirectories(std::size_t from, const Filter& filter)
{
    std::optional<Details> own;
    for (std::size_t index = 0; index < size() && !own; ++index) {
        if (name(index) == ".")
            own = details(index);
    }
    std::vector<Subdirectory> found;
    for (std::size_t index = from; index < size(); ++index) {
        const std::string_view entryName = name(index);
        if (entryName == "." || entryName == ".." || !this->found(index, filter, false))
            continue;
        if ((*searchAttributes(index) & _A_SUBDIR) != 0) {
            const bool link = m_entries[index].type != DT_DIR;
            const std::uint32_t status = m_entries[index].status;
            found.push_back(
                { static_cast<std::uint32_t>(index), joinLinux(m_path, entryName), link ? std::nullopt : own,
                    m_directory, status != NoStatus ? std::optional(m_statuses[status]) : std::nullopt });
        }
    }
    return found;
}

std::optional<unsigned char> DirectoryListing::searchAttributes(std::size_t index)
{
    Entry& entry = m_entries[index];
    if (!entry.kindKnown) {
        const std::string_view entryName = name(index);
        const bool dots = entryName == "." || entryName == "..";
        // A leading dot marks a hidden file, but "." and ".." are ordinary directories.
        entry.kindBits = (entryName.front() == '.' && !dots) ? _A_HIDDEN : 0;
        switch (entry.type) {
        case DT_DIR:
            entry.kindBits |= _A_SUBDIR;
            break;
        case DT_REG:
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            // The record does not tell what a link leads to, or gives no type at all, so these
            // need a status call.
            statEntry(entry);
            entry.kindBits |= entry.details.attributes & (_A_SUBDIR | _A_SYSTEM);
            break;
        // Devices, pipes and sockets are neither file nor directory and count as system entries.
        default:
            entry.kindBits |= _A_SYSTEM;
        }
        entry.kindKnown = true;
    }
    // Set by statEntry for a link back onto the directory's own path, which would send a recursive
    // search round in circles.
    if (entry.excluded)
        return std::nullopt;
    return entry.kindBits;
}

const DirectoryListing::Details& DirectoryListing::details(std::size_t index)
{
    Entry& entry = m_entries[index];
    if (!entry.detailsKnown)
        statEntry(entry);
    return entry.details;
}

void DirectoryListing::statEntry(Entry& entry)
{
    // Set before anything can fail, so that details does not ask again for an entry that has
    // vanished.
    entry.detailsKnown = true;
    const char* entryName = m_names.data() + entry.nameOffset;
    const std::string_view view(entryName, entry.nameLength);
    if (view == ".") {
        // The directory's own status was taken or handed over in read.
        setDetails(entry, m_status.info, m_status.readOnlyMount);
        return;
    }
    struct stat info;
    std::uint64_t mountId = 0;
    // The first attempt follows links and so describes the target; the second describes the link
    // itself.
    if (!statWithMount(m_directory->fd(), entryName, 0, info, mountId)) {
        // A dangling link is itself neither file nor directory; an entry gone
        // since the listing is shown the same way.
        if (!statWithMount(m_directory->fd(), entryName, AT_SYMLINK_NOFOLLOW, info, mountId)) {
            const bool hidden = view.front() == '.' && view != "..";
            entry.details.attributes = static_cast<unsigned char>((hidden ? _A_HIDDEN : 0) | _A_SYSTEM);
            return;
        }
    }
    if (entry.type == DT_LNK && S_ISDIR(info.st_mode) && leadsOntoPath(info))
        entry.excluded = true;
    const bool readOnlyMount = entryOnReadOnlyMount(entry, mountId);
    setDetails(entry, info, readOnlyMount);
    if (S_ISDIR(info.st_mode)) {
        // Kept so that subdirectories can hand the status on, and reading the subdirectory needs
        // no status call of its own.
        entry.status = static_cast<std::uint32_t>(m_statuses.size());
        m_statuses.push_back({ info, mountId, readOnlyMount });
    }
}

void DirectoryListing::setDetails(Entry& entry, const struct stat& info, bool onReadOnlyMount)
{
    const std::string_view view(m_names.data() + entry.nameOffset, entry.nameLength);
    unsigned char bits = (view.front() == '.' && view != "." && view != "..") ? _A_HIDDEN : 0;
    if (S_ISDIR(info.st_mode))
        bits |= _A_SUBDIR;
    else if (!S_ISREG(info.st_mode))
        bits |= _A_SYSTEM;
    // Read-only describes what this process may do, not just what the mode says.
    if (readOnlyFor(info, Credentials::ofProcess()) || onReadOnlyMount)
        bits |= _A_RDONLY;
    entry.details.attributes = bits;
    entry.details.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    toDosTime(info.st_mtim, entry.details.time, entry.details.date);
}

// Nobody writes on a read-only mount, whatever the bits say. An entry on the
// directory's own mount shares its flag; one that leads onto another mount
// (a mount point, a link, a file bound over) is asked for its own.
bool DirectoryListing::entryOnReadOnlyMount(const Entry& entry, std::uint64_t mountId) const
{
    if (mountId != 0 && mountId == m_status.mountId)
        return m_status.readOnlyMount;
    return readOnlyMount(
        mountId, joinLinux(m_path, std::string_view(m_names.data() + entry.nameOffset, entry.nameLength)));
}

bool DirectoryListing::readOnlyMount(std::uint64_t mountId, const std::string& path) const
{
    return m_mounts != nullptr ? m_mounts->readOnly(mountId, path) : onReadOnlyMount(path);
}

void DirectoryListing::toDosTime(const timespec& when, std::uint16_t& time, std::uint16_t& date)
{
    // Remembers the last conversion, as neighbouring entries often share a time. Comparing whole
    // seconds is enough, because DOS times are no finer; known keeps the initial value from
    // passing for a real time.
    if (!m_converted.known || m_converted.seconds != when.tv_sec) {
        m_converted.seconds = when.tv_sec;
        convertTime(when.tv_sec, m_converted.time, m_converted.date);
        m_converted.known = true;
    }
    time = m_converted.time;
    date = m_converted.date;
}

bool DirectoryListing::leadsOntoPath(const struct stat& info)
{
    if (!m_ancestorIdsRead) {
        m_ancestorIdsRead = true;
        // The directory itself, then each parent by its name up to the root.
        std::string path = m_path;
        for (std::size_t level = 0; level <= m_depth; ++level) {
            struct stat ancestor;
            if (::stat(path.c_str(), &ancestor) == 0)
                m_ancestorIds.emplace_back(ancestor.st_dev, ancestor.st_ino);
            const std::size_t cut = path.rfind('/');
            path.resize(cut == 0 ? 1 : cut); // the parent of "/x" is "/"
        }
    }
    return std::find(m_ancestorIds.begin(), m_ancestorIds.end(), std::make_pair(info.st_dev, info.st_ino))
        != m_ancestorIds.end();
}

} // namespace platform::dos
