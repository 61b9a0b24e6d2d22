#include "FileSystems.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace platform::dos {
namespace {

bool isVirtualType(std::string_view type)
{
    static const std::set<std::string_view> virtualTypes = {
        "binfmt_misc",
        "bpf",
        "cgroup",
        "cgroup2",
        "configfs",
        "debugfs",
        "devpts",
        "devtmpfs",
        "efivarfs",
        "fusectl",
        "hugetlbfs",
        "mqueue",
        "nsfs",
        "proc",
        "pstore",
        "rpc_pipefs",
        "securityfs",
        "selinuxfs",
        "sysfs",
        "tracefs",
    };
    return virtualTypes.contains(type);
}

// A line of mountinfo: "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 -
// ext3 /dev/root rw": the mount's number first, its type after the lone
// "-". Whether it is virtual; nullopt for a line that is not one.
std::optional<bool> virtualMount(const std::string& line, std::uint64_t mountId)
{
    std::istringstream fields(line);
    std::uint64_t number = 0;
    if (!(fields >> number) || number != mountId)
        return std::nullopt;
    std::string field;
    while (fields >> field && field != "-") {}
    std::string type;
    if (!(fields >> type))
        return std::nullopt;
    return isVirtualType(type);
}

// The mounts met, by their number and the device of what was found on them:
// a number the system gives again to a later mount comes with another
// device.
class MountTable {
public:
    bool isVirtual(std::uint64_t mountId, dev_t device)
    {
        std::lock_guard lock(m_mutex);
        const auto key = std::make_pair(mountId, device);
        if (const auto known = m_virtual.find(key); known != m_virtual.end())
            return known->second;
        return m_virtual.emplace(key, readType(mountId)).first->second;
    }

private:
    static bool readType(std::uint64_t mountId)
    {
        std::ifstream table("/proc/self/mountinfo");
        std::string line;
        while (std::getline(table, line)) {
            if (const auto found = virtualMount(line, mountId))
                return *found;
        }
        return false;
    }

    std::mutex m_mutex;
    std::map<std::pair<std::uint64_t, dev_t>, bool> m_virtual;
};

} // namespace

bool onVirtualFileSystem(std::uint64_t mountId, dev_t device)
{
    if (mountId == 0)
        return false;
    // A walk mostly stays on one mount: each thread keeps its last answer
    // rather than wait for the table's lock.
    struct Last {
        std::uint64_t mountId = 0;
        dev_t device = 0;
        bool isVirtual = false;
    };
    thread_local Last last;
    if (last.mountId == mountId && last.device == device)
        return last.isVirtual;
    static MountTable table;
    last = { mountId, device, table.isVirtual(mountId, device) };
    return last.isVirtual;
}

} // namespace platform::dos
