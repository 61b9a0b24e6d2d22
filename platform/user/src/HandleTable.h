// A table of objects named by 16-bit handles. A handle is never 0; entries
// are kept (empty) after their object is gone so that a stale handle is
// recognised, and handles are handed out in increasing order, reusing freed
// ones only once the 16-bit range has been used up.
//
// Live-ness is guarded by a mutex so that another thread may ask whether a
// handle names a live object (PostMessage); the objects themselves belong
// to the GUI thread.
#pragma once

#include "kernel/wintypes.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::user {

template <typename T>
class HandleTable {
public:
    // 0 when all 65535 handles are in use.
    WORD add(std::unique_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        if (m_entries.size() < 0x10000) {
            if (m_entries.empty())
                m_entries.emplace_back(); // handle 0 is never used
            m_entries.push_back(Entry { std::move(object), true });
            return static_cast<WORD>(m_entries.size() - 1);
        }
        for (std::size_t step = 0; step < 0xFFFF; ++step) {
            m_reuse = m_reuse % 0xFFFF + 1;
            if (!m_entries[m_reuse].live) {
                m_entries[m_reuse] = Entry { std::move(object), true };
                return static_cast<WORD>(m_reuse);
            }
        }
        return 0;
    }

    // nullptr for 0, a stale or an unknown handle.
    T* find(WORD handle) const
    {
        std::lock_guard lock(m_mutex);
        if (handle == 0 || handle >= m_entries.size() || !m_entries[handle].live)
            return nullptr;
        return m_entries[handle].object.get();
    }

    bool isLive(WORD handle) const { return find(handle) != nullptr; }

    // Marks the handle stale and hands its object to the caller, who frees
    // it once no caller can still be inside one of its functions.
    std::unique_ptr<T> release(WORD handle)
    {
        std::lock_guard lock(m_mutex);
        if (handle == 0 || handle >= m_entries.size())
            return nullptr;
        m_entries[handle].live = false;
        return std::move(m_entries[handle].object);
    }

    // Marks the handle stale and frees the object now (outside the lock).
    void remove(WORD handle) { release(handle); }

    // Every live handle, in order.
    std::vector<WORD> handles() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<WORD> result;
        for (std::size_t i = 1; i < m_entries.size(); ++i) {
            if (m_entries[i].live)
                result.push_back(static_cast<WORD>(i));
        }
        return result;
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        bool live = false;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::size_t m_reuse = 0;
};

} // namespace platform::user
