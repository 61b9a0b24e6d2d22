// One directory as the file system lists it, in its order. A listing made
// for a search reads the details of an entry (type through links, size,
// time, read-only by its bits or its mount) only when the search needs
// them, and keeps them; a whole listing reads every entry's details at once
// and then needs the directory no more, so that a thread ahead of the walk
// can make it and hand it over. The last listing made for a search is kept,
// so that a second search of the same directory (the file pass and then the
// directory pass of a walk) lists it once: it is reused while the
// directory's change stamp is the same. A listing is used by one thread at
// a time; the last listing is the find services', under their lock. A
// directory on a virtual file system (proc, sysfs...) lists no entries.
#pragma once

#include "Credentials.h"
#include "MountFlags.h"
#include "base/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace platform::dos {

// An open directory, shared by its listing and the read-ahead of its
// subdirectories; closed with the last of them.
class Directory {
public:
    explicit Directory(int fd)
        : m_fd(fd)
    {
    }
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

class DirectoryListing {
public:
    // A directory's device and inode: the same however many paths lead to it.
    using Identity = std::pair<dev_t, ino_t>;
    struct IdentityHash {
        std::size_t operator()(const Identity& identity) const
        {
            return std::hash<ino_t> {}(identity.second) ^ (identity.first << 1);
        }
    };
    struct Details {
        unsigned char attributes = 0;
        std::uint16_t time = 0;
        std::uint16_t date = 0;
        std::uint64_t size = 0;
    };
    // What a search returns: entries whose name matches the pattern and
    // whose hidden, system and directory bits are all in the mask.
    struct Filter {
        std::string pattern;
        unsigned mask = 0;
    };
    // A directory's status, as read for its stamp and its "." entry, and
    // the mount it is on.
    struct Status {
        struct stat info {};
        std::uint64_t mountId = 0; // 0 when the system does not say
        bool readOnlyMount = false;
    };
    // A subdirectory a walk enters, by its index in the listing. Unless it
    // is reached through a link, its ".." is the listed directory, whose
    // details come along. It is opened through the listed directory, and
    // its status comes along when the listing has read it: a listing of it
    // made after that needs no status of its own, and one that has changed
    // in between is not reused.
    struct Subdirectory {
        std::uint32_t index;
        std::string linuxPath;
        std::optional<Details> parent;
        std::shared_ptr<const Directory> parentDirectory;
        std::optional<Status> status;
    };

    // depth: how many names below the drive's root linuxPath is. The Linux
    // directories from there down to this one's parent are its ancestors,
    // so that a link back onto the walk's own path is never found as a
    // directory.
    // The last listing for a search, when it is of the same directory and
    // the directory is unchanged; else null. parent, when given, is the
    // listing of the directory that holds this one: the directory is looked
    // up through it, by its name alone.
    static std::shared_ptr<DirectoryListing> lastIfUnchanged(
        const std::string& linuxPath, std::size_t depth, const DirectoryListing* parent);
    // A new listing for a search; it becomes the last.
    static base::Result<std::shared_ptr<DirectoryListing>> open(const std::string& linuxPath, std::size_t depth);
    // A listing of the subdirectory with every entry's details read; any
    // thread. Whether a mount is read-only is asked of mounts.
    static base::Result<std::shared_ptr<DirectoryListing>> readWhole(
        const Subdirectory& subdirectory, std::size_t depth, MountFlags& mounts);
    // Makes a listing read elsewhere the last one, when its directory has not
    // changed since it was read; false when it has. parent as for
    // lastIfUnchanged.
    static bool adoptAsLast(const std::shared_ptr<DirectoryListing>& listing, const DirectoryListing* parent);

    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    const std::string& linuxPath() const { return m_path; }
    Identity identity() const { return { m_status.info.st_dev, m_status.info.st_ino }; }
    const std::shared_ptr<const Directory>& directory() const { return m_directory; }
    std::size_t depth() const { return m_depth; }
    std::size_t size() const { return m_entries.size(); }
    std::string_view name(std::size_t index) const;
    // Whether a search with filter finds the entry; atRoot: the listing is of
    // a drive's root, which shows no "." and "..".
    bool found(std::size_t index, const Filter& filter, bool atRoot);
    const Details& details(std::size_t index);
    // The subdirectories from index on that a walk whose directory passes
    // search with filter enters: those the pass finds, but "." and "..".
    std::vector<Subdirectory> subdirectories(std::size_t from, const Filter& filter);

private:
    static constexpr std::uint32_t NoStatus = UINT32_MAX;
    struct Entry {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;
        unsigned char type;              // d_type
        std::uint32_t status = NoStatus; // in m_statuses, for a directory
        bool kindKnown = false;
        bool detailsKnown = false;
        bool excluded = false;
        bool nameable = false; // a DOS path can name it again
        unsigned char kindBits = 0;
        Details details;
    };
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified {};
        timespec changed {};
        bool operator==(const Stamp& other) const;
    };
    // The last modification time converted: the entries of one directory
    // mostly share a few seconds.
    struct ConvertedTime {
        time_t seconds = 0;
        std::uint16_t time = 0;
        std::uint16_t date = 0;
        bool known = false;
    };

    DirectoryListing() = default;
    static Stamp stampOf(const struct stat& info);
    bool unchanged(const DirectoryListing* parent) const;
    // Opens linuxPath (through parent, when given) and lists it; its status
    // is read unless known.
    base::Result<bool> read(const std::string& linuxPath, const Directory* parent, const std::optional<Status>& known);
    // The hidden, system and directory bits a search mask is checked
    // against; nullopt when the entry is not to be found at all (a link onto
    // the walk's path).
    std::optional<unsigned char> searchAttributes(std::size_t index);
    void statEntry(Entry& entry);
    void setDetails(Entry& entry, const struct stat& info, bool onReadOnlyMount);
    bool entryOnReadOnlyMount(const Entry& entry, std::uint64_t mountId) const;
    bool readOnlyMount(std::uint64_t mountId, const std::string& path) const;
    bool leadsOntoPath(const struct stat& info);
    void toDosTime(const timespec& when, std::uint16_t& time, std::uint16_t& date);

    std::shared_ptr<const Directory> m_directory;
    std::string m_path;
    std::size_t m_depth = 0;
    std::vector<std::pair<dev_t, ino_t>> m_ancestorIds; // read on first need
    bool m_ancestorIdsRead = false;
    Status m_status;                // of the directory itself
    MountFlags* m_mounts = nullptr; // asked instead of the system, when set
    Stamp m_stamp;
    ConvertedTime m_converted;
    bool m_reusable = false;
    std::string m_names;
    std::vector<Entry> m_entries;
    std::vector<Status> m_statuses; // of the entries that are directories
};

} // namespace platform::dos
