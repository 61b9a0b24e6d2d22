// Whether mounts are read-only, asked of the system once a mount: the
// question costs a file system's free-space count, which many threads
// asking at once serialise on. Kept for one walk; thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::dos {

class MountFlags {
public:
    // mountId as statx gives it (0: unknown, then asked each time); path
    // names something on that mount.
    bool readOnly(std::uint64_t mountId, const std::string& path);

private:
    std::mutex m_mutex;
    std::unordered_map<std::uint64_t, bool> m_readOnly;
};

// Asks the system itself.
bool onReadOnlyMount(const std::string& path);

} // namespace platform::dos
