/*
 * Answers from a file's mode bits whether the process may write it or enter it, by its effective
 * user and groups, with user 0 exempt from the bits.
 */
#include "Credentials.h"

#include <algorithm>
#include <unistd.h>

namespace platform::dos {
namespace {

Credentials readCredentials()
{
    Credentials who { ::geteuid(), ::getegid(), {} };
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        who.groups.resize(static_cast<std::size_t>(count));
        // A failed second call gives -1, which becomes an empty list instead of a huge size.
        const int read = ::getgroups(count, who.groups.data());
        who.groups.resize(static_cast<std::size_t>(std::max(read, 0)));
    }
    return who;
}

// The owner's, the group's or the others' bits, whichever apply to who.
mode_t applicableBits(const struct stat& info, const Credentials& who, mode_t owner, mode_t group, mode_t others)
{
    // The first class that fits decides alone: with mode 0464 the file is read-only for its owner,
    // although its group may write.
    if (info.st_uid == who.user)
        return info.st_mode & owner;
    if (info.st_gid == who.group || std::find(who.groups.begin(), who.groups.end(), info.st_gid) != who.groups.end())
        return info.st_mode & group;
    return info.st_mode & others;
}

} // namespace

const Credentials& Credentials::ofProcess()
{
    static const Credentials who = readCredentials();
    return who;
}

bool readOnlyFor(const struct stat& info, const Credentials& who)
{
    return who.user != 0 && applicableBits(info, who, S_IWUSR, S_IWGRP, S_IWOTH) == 0;
}

bool mayEnter(const struct stat& info, const Credentials& who)
{
    return who.user == 0 || applicableBits(info, who, S_IXUSR, S_IXGRP, S_IXOTH) != 0;
}

} // namespace platform::dos
