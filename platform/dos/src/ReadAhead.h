// Reads the directories a walk is about to search on worker threads, ahead
// of it. A walk searches a directory, then enters its subdirectories in the
// order the directory pass returns them, each searched completely before
// the next: so the read-ahead lists and stats them in that order, a bounded
// number ahead, and hands each listing over when the walk gets there. The
// walk's thread (the consumer) takes listings; a listing nobody has started
// yet it reads itself, one a worker is reading it waits for. Listings the
// walk passes by are dropped, and a directory already met under another
// path (known by its device and inode) is not read again: the walk lists
// each directory once. Everything shared is guarded by m_mutex.
#pragma once

#include "DirectoryListing.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::dos {

class ReadAhead {
public:
    ReadAhead() = default;
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading ahead of a walk whose directory pass of parent (with
    // filter) has just returned the subdirectory at index entered, whose
    // listing is current: current's subdirectories come next, then parent's
    // after entered. The listings stay the caller's. Stops a read-ahead that
    // runs.
    void start(const DirectoryListing::Filter& filter, DirectoryListing& parent, std::size_t entered,
        DirectoryListing& current);
    // Stops the workers, waits for them and drops every listing.
    void stop();
    bool running() const { return !m_workers.empty() || m_root.has_value(); }
    // Whether linuxPath lies below the directory the read-ahead started from.
    bool covers(const std::string& linuxPath) const;

    // The listing of linuxPath, when it is one the walk was to enter: nullopt
    // when it is not; a null listing when it could not be read ahead (the
    // caller reads it itself and sees why).
    std::optional<std::shared_ptr<DirectoryListing>> take(const std::string& linuxPath);
    // Waits until linuxPath has been read ahead; false when the read-ahead
    // cannot get there (it is not one the walk is to enter, or lies beyond
    // what may be read ahead). For tests.
    bool waitUntilRead(const std::string& linuxPath);

private:
    // Keys order the directories as the walk enters them: the indices of
    // each level's subdirectory in its listing, from the start directory
    // down (a parent's key is a prefix of its children's).
    using Key = std::vector<std::uint32_t>;
    enum class State { Pending, Reading, Read };
    struct Slot {
        DirectoryListing::Subdirectory subdirectory;
        std::size_t depth = 0;
        State state = State::Pending;
        std::shared_ptr<DirectoryListing> listing; // null when reading failed
        std::size_t entries = 0;                   // in the listing read
    };

    void work();
    // Reads the slot's directory outside the lock; the lock is held again on
    // return.
    void readSlot(std::unique_lock<std::mutex>& lock, Key key);
    void addSubdirectoriesLocked(
        const Key& parent, std::size_t depth, std::vector<DirectoryListing::Subdirectory> subdirectories);
    void dropBeforeLocked(const Key& key);
    void eraseLocked(std::map<Key, Slot>::iterator slot);
    bool roomLocked() const;

    std::mutex m_mutex;
    std::condition_variable m_workToDo; // a slot pending and room for it, or stopping
    std::condition_variable m_slotRead;
    bool m_stopping = false;
    // Set by start() before the workers run, read by them until stop().
    DirectoryListing::Filter m_filter;
    std::unique_ptr<MountFlags> m_mounts;
    std::optional<std::string> m_root; // the start directory's Linux path
    std::map<Key, Slot> m_slots;
    std::set<Key> m_pending;
    std::unordered_map<std::string, Key> m_keyOf;
    std::unordered_set<DirectoryListing::Identity, DirectoryListing::IdentityHash> m_met; // directories read or to read
    std::size_t m_listingsHeld = 0;                                                       // read, or being read
    std::size_t m_entriesHeld = 0;                                                        // in the read listings
    unsigned m_idleWorkers = 0;
    std::size_t m_reading = 0;    // slots being read
    std::optional<Key> m_awaited; // the slot the walk waits for
    bool m_watched = false;       // a test waits in waitUntilRead
    std::vector<std::thread> m_workers;
};

// The read-ahead of the find services.
ReadAhead& findReadAhead();

} // namespace platform::dos
