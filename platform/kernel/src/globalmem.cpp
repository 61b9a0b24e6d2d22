#include "kernel/globalmem.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// The handle table. Guarded by its mutex; blocks are owned here.
class GlobalHeap {
public:
    static GlobalHeap& get()
    {
        static GlobalHeap heap;
        return heap;
    }

    HGLOBAL allocate(UINT flags, DWORD bytes)
    {
        std::lock_guard lock(m_mutex);
        if (m_fault == platform::kernel::GlobalMemoryFault::allocation || m_blocks.size() >= 0xFFFF || bytes > MaxBlock)
            return 0;
        // At least one byte, so that every block has an address of its own.
        const std::size_t size = bytes == 0 ? 1 : bytes;
        std::unique_ptr<char[]> data(
            (flags & GMEM_ZEROINIT) ? new (std::nothrow) char[size]() : new (std::nothrow) char[size]);
        if (!data)
            return 0;
        while (m_next == 0 || m_blocks.contains(m_next))
            ++m_next;
        const HGLOBAL handle = m_next++;
        m_blocks.emplace(handle, Block { std::move(data), 0 });
        return handle;
    }

    LPVOID lock(HGLOBAL handle)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_blocks.find(handle);
        if (found == m_blocks.end() || m_fault == platform::kernel::GlobalMemoryFault::locking)
            return nullptr;
        ++found->second.locks;
        return found->second.data.get();
    }

    BOOL unlock(HGLOBAL handle)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_blocks.find(handle);
        if (found == m_blocks.end() || found->second.locks == 0)
            return FALSE;
        // TRUE means still locked: after two locks, the first unlock gives TRUE and the second
        // FALSE. An unknown or unlocked handle also gives FALSE.
        return --found->second.locks > 0;
    }

    HGLOBAL free(HGLOBAL handle)
    {
        std::lock_guard lock(m_mutex);
        // Success is 0, and an unknown handle comes back unchanged. The lock count is not
        // consulted, so addresses from lock end with the block.
        return m_blocks.erase(handle) == 1 ? 0 : handle;
    }

    void setFault(platform::kernel::GlobalMemoryFault fault)
    {
        std::lock_guard lock(m_mutex);
        m_fault = fault;
    }

private:
    // The largest block the 16-bit system could give.
    static constexpr DWORD MaxBlock = 0xFF0000;

    struct Block {
        std::unique_ptr<char[]> data;
        unsigned locks;
    };

    std::mutex m_mutex;
    std::map<HGLOBAL, Block> m_blocks;
    HGLOBAL m_next = 1;
    platform::kernel::GlobalMemoryFault m_fault = platform::kernel::GlobalMemoryFault::none;
};

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes)
{
    return GlobalHeap::get().allocate(uFlags, dwBytes);
}
LPVOID GlobalLock(HGLOBAL hMem)
{
    return GlobalHeap::get().lock(hMem);
}
BOOL GlobalUnlock(HGLOBAL hMem)
{
    return GlobalHeap::get().unlock(hMem);
}
HGLOBAL GlobalFree(HGLOBAL hMem)
{
    return GlobalHeap::get().free(hMem);
}

namespace platform::kernel {

void setGlobalMemoryFault(GlobalMemoryFault fault)
{
    GlobalHeap::get().setFault(fault);
}

} // namespace platform::kernel
