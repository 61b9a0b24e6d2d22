#include "DirectoryListing.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "dos/dos.h"

namespace platform::dos {
namespace {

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
        date = (1 << 5) | 1;  // 1 January 1980, the first day DOS can name
        return;
    }
    const int year = std::min(local.tm_year - 80, 127);
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<std::uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

} // namespace

bool DirectoryListing::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec
        && modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

DirectoryListing::Stamp DirectoryListing::stampOf(const struct stat& info)
{
    return Stamp { info.st_dev, info.st_ino, info.st_mtim, info.st_ctim };
}

DirectoryListing::~DirectoryListing()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

base::Result<std::shared_ptr<DirectoryListing>> DirectoryListing::open(const std::string& linuxPath, std::size_t depth)
{
    auto& last = lastListing();
    if (last && last->m_reusable && last->m_path == linuxPath && last->m_depth == depth) {
        struct stat info;
        if (::stat(linuxPath.c_str(), &info) == 0 && stampOf(info) == last->m_stamp)
            return last;
    }
    std::shared_ptr<DirectoryListing> listing(new DirectoryListing);
    listing->m_depth = depth;
    auto done = listing->read(linuxPath);
    if (!done)
        return done.error();
    last = listing;
    return listing;
}

base::Result<bool> DirectoryListing::read(const std::string& linuxPath)
{
    // A change made after this moment gets a time stamp no earlier than it;
    // only a directory whose stamp is older than this can be known unchanged
    // by its stamp later (file system clocks are coarse).
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);

    m_path = linuxPath;
    m_fd = ::open(linuxPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return base::Error { errno };
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        return base::Error { errno };
    m_stamp = stampOf(info);
    m_reusable = earlier(info.st_mtim, now) && earlier(info.st_ctim, now);

    m_info = info;
    struct statvfs fileSystem;
    m_readOnlyMount = ::fstatvfs(m_fd, &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t length = ::getdents64(m_fd, buffer, sizeof buffer);
        if (length < 0)
            return base::Error { errno };
        if (length == 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const std::size_t nameLength = std::char_traits<char>::length(entry->d_name);
            Entry item;
            item.nameOffset = static_cast<std::uint32_t>(m_names.size());
            item.nameLength = static_cast<std::uint16_t>(nameLength);
            item.type = entry->d_type;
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

std::optional<unsigned char> DirectoryListing::searchAttributes(std::size_t index)
{
    Entry& entry = m_entries[index];
    if (!entry.kindKnown) {
        const std::string_view entryName = name(index);
        const bool dots = entryName == "." || entryName == "..";
        entry.kindBits = (entryName.front() == '.' && !dots) ? _A_HIDDEN : 0;
        switch (entry.type) {
        case DT_DIR:
            entry.kindBits |= _A_SUBDIR;
            break;
        case DT_REG:
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            statEntry(entry);
            entry.kindBits |= entry.details.attributes & (_A_SUBDIR | _A_SYSTEM);
            break;
        default:
            entry.kindBits |= _A_SYSTEM;
        }
        entry.kindKnown = true;
    }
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
    entry.detailsKnown = true;
    const char* entryName = m_names.data() + entry.nameOffset;
    const std::string_view view(entryName, entry.nameLength);
    struct stat info;
    if (view == ".") {
        setDetails(entry, m_info);
        return;
    }
    if (::fstatat(m_fd, entryName, &info, 0) != 0) {
        // A dangling link is itself neither file nor directory; an entry gone
        // since the listing is shown the same way.
        if (::fstatat(m_fd, entryName, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const bool hidden = view.front() == '.' && view != "..";
            entry.details.attributes = static_cast<unsigned char>((hidden ? _A_HIDDEN : 0) | _A_SYSTEM);
            return;
        }
    }
    if (entry.type == DT_LNK && S_ISDIR(info.st_mode) && leadsOntoPath(info))
        entry.excluded = true;
    setDetails(entry, info);
}

void DirectoryListing::setDetails(Entry& entry, const struct stat& info)
{
    const std::string_view view(m_names.data() + entry.nameOffset, entry.nameLength);
    unsigned char bits = (view.front() == '.' && view != "." && view != "..") ? _A_HIDDEN : 0;
    if (S_ISDIR(info.st_mode))
        bits |= _A_SUBDIR;
    else if (!S_ISREG(info.st_mode))
        bits |= _A_SYSTEM;
    if (readOnlyFor(info, Credentials::ofProcess()) || onReadOnlyMount(entry))
        bits |= _A_RDONLY;
    entry.details.attributes = bits;
    entry.details.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    toDosTime(info.st_mtim, entry.details.time, entry.details.date);
}

// Nobody writes on a read-only mount, whatever the bits say. A file is on
// its directory's mount; a directory or a link can lead onto another one.
bool DirectoryListing::onReadOnlyMount(const Entry& entry) const
{
    if (entry.type == DT_REG)
        return m_readOnlyMount;
    const std::string path = m_path + "/" + std::string(m_names.data() + entry.nameOffset, entry.nameLength);
    struct statvfs fileSystem;
    return ::statvfs(path.c_str(), &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0;
}

void DirectoryListing::toDosTime(const timespec& when, std::uint16_t& time, std::uint16_t& date)
{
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
            path.resize(cut == 0 ? 1 : cut);  // the parent of "/x" is "/"
        }
    }
    return std::find(m_ancestorIds.begin(), m_ancestorIds.end(), std::make_pair(info.st_dev, info.st_ino)) != m_ancestorIds.end();
}

} // namespace platform::dos
