/*
 * Reads the read-only flag from statvfs and remembers it by mount id; a failed call counts as not
 * read-only.
 */
#include "MountFlags.h"

#include <sys/statvfs.h>

namespace platform::dos {

bool onReadOnlyMount(const std::string& path)
{
    struct statvfs fileSystem;
    return ::statvfs(path.c_str(), &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0;
}

bool MountFlags::readOnly(std::uint64_t mountId, const std::string& path)
{
    if (mountId == 0)
        return onReadOnlyMount(path);
    {
        std::lock_guard lock(m_mutex);
        if (const auto known = m_readOnly.find(mountId); known != m_readOnly.end())
            return known->second;
    }
    // Asked without the lock, so lookups of known mounts needn't wait; emplace keeps the first
    // answer.
    const bool readOnly = onReadOnlyMount(path);
    std::lock_guard lock(m_mutex);
    m_readOnly.emplace(mountId, readOnly);
    return readOnly;
}

} // namespace platform::dos
