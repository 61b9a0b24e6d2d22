// One directory as the file system lists it, in its order. The details of
// an entry (type through links, size, time, read-only by its bits or its
// mount) are read only when a search needs them, and kept. The last listing
// made is kept too, so that a second search of the same directory (the file
// pass and then the directory pass of a walk) lists it once: it is reused
// while the directory's change stamp is the same. Not thread-safe; the find
// services serialise it.
#pragma once

#include "Credentials.h"
#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform::dos {

class DirectoryListing {
public:
    struct Details {
        unsigned char attributes = 0;
        std::uint16_t time = 0;
        std::uint16_t date = 0;
        std::uint64_t size = 0;
    };

    // depth: how many names below the drive's root linuxPath is. The Linux
    // directories from there down to this one's parent are its ancestors,
    // so that a link back onto the walk's own path is never found as a
    // directory.
    static base::Result<std::shared_ptr<DirectoryListing>> open(const std::string& linuxPath, std::size_t depth);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    std::size_t size() const { return m_entries.size(); }
    std::string_view name(std::size_t index) const;
    // The hidden, system and directory bits a search mask is checked
    // against; nullopt when the entry is not to be found at all (a link onto
    // the walk's path).
    std::optional<unsigned char> searchAttributes(std::size_t index);
    const Details& details(std::size_t index);

private:
    struct Entry {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;
        unsigned char type;  // d_type
        bool kindKnown = false;
        bool detailsKnown = false;
        bool excluded = false;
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
    base::Result<bool> read(const std::string& linuxPath);
    void statEntry(Entry& entry);
    void setDetails(Entry& entry, const struct stat& info);
    bool onReadOnlyMount(const Entry& entry) const;
    bool leadsOntoPath(const struct stat& info);
    void toDosTime(const timespec& when, std::uint16_t& time, std::uint16_t& date);

    int m_fd = -1;
    std::string m_path;
    std::size_t m_depth = 0;
    std::vector<std::pair<dev_t, ino_t>> m_ancestorIds;  // read on first need
    bool m_ancestorIdsRead = false;
    struct stat m_info {};  // the directory itself, for its "." entry
    bool m_readOnlyMount = false;  // the file system it is on is mounted read-only
    Stamp m_stamp;
    ConvertedTime m_converted;
    bool m_reusable = false;
    std::string m_names;
    std::vector<Entry> m_entries;
};

} // namespace platform::dos
