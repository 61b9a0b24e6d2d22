// Who the process is, for the read-only attribute and for entering
// directories: decided from the permission bits, as the system does
// without access control lists. Root may write and enter anything.
#pragma once

#include <sys/stat.h>
#include <vector>

namespace platform::dos {

struct Credentials {
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> groups;

    // Read once: the process does not change who it is.
    static const Credentials& ofProcess();
};

bool readOnlyFor(const struct stat& info, const Credentials& who);
bool mayEnter(const struct stat& info, const Credentials& who);

} // namespace platform::dos
