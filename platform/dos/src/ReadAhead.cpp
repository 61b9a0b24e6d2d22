#include "ReadAhead.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

namespace platform::dos {
namespace {

// How far ahead the workers read: a few dozen directories, and no more
// entries than a large directory holds, so that a walk the caller gives up
// leaves little read for nothing.
constexpr std::size_t MaxListingsHeld = 64;
constexpr std::size_t LowWater = MaxListingsHeld / 2;
constexpr std::size_t MaxEntriesHeld = 1 << 16;
constexpr unsigned MaxWorkers = 3;

// One worker for each processor this process may run on besides the walk's
// own, at least one.
unsigned workerCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int processors = 1;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        processors = CPU_COUNT(&allowed);
    return static_cast<unsigned>(std::clamp(processors - 1, 1, static_cast<int>(MaxWorkers)));
}

} // namespace

ReadAhead::~ReadAhead()
{
    stop();
}

void ReadAhead::start(
    const DirectoryListing::Filter& filter, DirectoryListing& parent, std::size_t entered, DirectoryListing& current)
{
    stop();
    m_filter = filter;
    m_root = parent.linuxPath();
    m_mounts = std::make_unique<MountFlags>();
    {
        std::lock_guard lock(m_mutex);
        m_met = { parent.identity(), current.identity() };
        addSubdirectoriesLocked(
            Key { static_cast<std::uint32_t>(entered) }, current.depth(), current.subdirectories(0, filter));
        addSubdirectoriesLocked(Key {}, parent.depth(), parent.subdirectories(entered + 1, filter));
    }
    // Without workers the walk still gets every listing, read by itself.
    try {
        for (unsigned worker = workerCount(); worker > 0; --worker)
            m_workers.emplace_back(&ReadAhead::work, this);
    } catch (const std::system_error&) {
    }
}

void ReadAhead::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workToDo.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();

    std::lock_guard lock(m_mutex);
    m_stopping = false;
    m_slots.clear();
    m_pending.clear();
    m_keyOf.clear();
    m_met.clear();
    m_listingsHeld = 0;
    m_reading = 0;
    m_entriesHeld = 0;
    m_root.reset();
    m_mounts.reset();
}

bool ReadAhead::covers(const std::string& linuxPath) const
{
    if (!m_root)
        return false;
    const std::string& root = *m_root;
    if (root == "/")
        return linuxPath.size() > 1 && linuxPath.front() == '/';
    return linuxPath.size() > root.size() && linuxPath.compare(0, root.size(), root) == 0
        && linuxPath[root.size()] == '/';
}

std::optional<std::shared_ptr<DirectoryListing>> ReadAhead::take(const std::string& linuxPath)
{
    std::unique_lock lock(m_mutex);
    const auto known = m_keyOf.find(linuxPath);
    if (known == m_keyOf.end())
        return std::nullopt;
    const Key key = known->second;
    // Whatever comes before it in the walk's order the walk has passed by.
    dropBeforeLocked(key);
    if (m_slots.at(key).state == State::Pending)
        readSlot(lock, key);
    // While a worker reads it, the walk reads what comes after it.
    while (m_slots.at(key).state == State::Reading && !m_pending.empty() && roomLocked())
        readSlot(lock, *m_pending.begin());
    if (m_slots.at(key).state != State::Read) {
        m_awaited = key;
        m_slotRead.wait(lock, [&] { return m_slots.at(key).state == State::Read; });
        m_awaited.reset();
    }
    const auto slot = m_slots.find(key);
    std::shared_ptr<DirectoryListing> listing = std::move(slot->second.listing);
    eraseLocked(slot);
    // Workers that wait for room are woken once there is plenty, not for
    // each listing taken.
    if (m_idleWorkers > 0 && !m_pending.empty() && m_listingsHeld <= LowWater)
        m_workToDo.notify_all();
    return listing;
}

bool ReadAhead::waitUntilRead(const std::string& linuxPath)
{
    std::unique_lock lock(m_mutex);
    m_watched = true;
    m_slotRead.wait(lock, [&] {
        if (const auto known = m_keyOf.find(linuxPath); known != m_keyOf.end())
            return m_slots.at(known->second).state == State::Read;
        // Not known yet: it may still come from a listing being read.
        return m_reading == 0 && (m_pending.empty() || !roomLocked());
    });
    m_watched = false;
    return m_keyOf.contains(linuxPath);
}

void ReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleWorkers;
        m_workToDo.wait(lock, [&] { return m_stopping || (!m_pending.empty() && roomLocked()); });
        --m_idleWorkers;
        if (m_stopping)
            return;
        readSlot(lock, *m_pending.begin());
    }
}

void ReadAhead::readSlot(std::unique_lock<std::mutex>& lock, Key key)
{
    Slot& slot = m_slots.at(key);
    m_pending.erase(key);
    slot.state = State::Reading;
    ++m_listingsHeld;
    ++m_reading;
    const DirectoryListing::Subdirectory subdirectory = slot.subdirectory;
    const std::size_t depth = slot.depth;
    lock.unlock();

    // m_filter does not change while the workers run.
    auto read = DirectoryListing::readWhole(subdirectory, depth, *m_mounts);
    std::shared_ptr<DirectoryListing> listing = read ? std::move(read.value()) : nullptr;
    auto subdirectories
        = listing ? listing->subdirectories(0, m_filter) : std::vector<DirectoryListing::Subdirectory> {};

    lock.lock();
    --m_reading;
    if (m_watched)
        m_slotRead.notify_all();
    const auto reading = m_slots.find(key);
    if (reading == m_slots.end())
        return; // passed by meanwhile, and dropped
    reading->second.state = State::Read;
    reading->second.entries = listing ? listing->size() : 0;
    m_entriesHeld += reading->second.entries;
    reading->second.listing = std::move(listing);
    const bool found = !subdirectories.empty();
    addSubdirectoriesLocked(key, depth, std::move(subdirectories));
    if (m_awaited == key)
        m_slotRead.notify_one();
    if (found && m_idleWorkers > 0 && roomLocked())
        m_workToDo.notify_all();
}

void ReadAhead::addSubdirectoriesLocked(
    const Key& parent, std::size_t depth, std::vector<DirectoryListing::Subdirectory> subdirectories)
{
    for (auto& subdirectory : subdirectories) {
        const auto& status = subdirectory.status;
        if (status && !m_met.emplace(status->info.st_dev, status->info.st_ino).second)
            continue;
        Key key = parent;
        key.push_back(subdirectory.index);
        if (!m_keyOf.emplace(subdirectory.linuxPath, key).second)
            continue;
        m_pending.insert(key);
        m_slots.emplace(std::move(key), Slot { std::move(subdirectory), depth + 1, State::Pending, nullptr, 0 });
    }
}

void ReadAhead::dropBeforeLocked(const Key& key)
{
    while (!m_slots.empty() && m_slots.begin()->first < key)
        eraseLocked(m_slots.begin());
}

void ReadAhead::eraseLocked(std::map<Key, Slot>::iterator slot)
{
    switch (slot->second.state) {
    case State::Pending:
        m_pending.erase(slot->first);
        break;
    case State::Reading:
        --m_listingsHeld;
        break;
    case State::Read:
        --m_listingsHeld;
        m_entriesHeld -= slot->second.entries;
        break;
    }
    m_keyOf.erase(slot->second.subdirectory.linuxPath);
    m_slots.erase(slot);
}

bool ReadAhead::roomLocked() const
{
    return m_listingsHeld < MaxListingsHeld && m_entriesHeld < MaxEntriesHeld;
}

} // namespace platform::dos
