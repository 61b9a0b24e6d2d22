#include "base/FileOpening.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::base {
namespace {

bool isOwnOrSystems(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// The descriptor back in blocking mode, for the reads and writes that follow.
int blocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

Result<int> openRegularFile(const std::string& path)
{
    // O_PATH opens nothing but the name: a FIFO does not wait for a writer,
    // a device is not opened.
    const int named = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (named < 0)
        return Error(errno);
    struct stat info {};
    int failure = 0;
    if (::fstat(named, &info) != 0)
        failure = errno;
    else if (S_ISDIR(info.st_mode))
        failure = EISDIR;
    else if (!S_ISREG(info.st_mode))
        failure = ENXIO;
    if (failure != 0) {
        ::close(named);
        return Error(failure);
    }
    // The file just looked at, opened for reading through its descriptor
    // (the name may have changed meanwhile).
    const int fd = ::open(("/proc/self/fd/" + std::to_string(named)).c_str(), O_RDONLY | O_CLOEXEC);
    const int openError = errno;
    ::close(named);
    if (fd < 0)
        return Error(openError);
    return fd;
}

Result<int> openOwnFileForWriting(const std::string& path, int flags, int mode)
{
    // Truncated only once the file is known to be ours.
    const bool truncate = (flags & O_TRUNC) != 0;
    const int openFlags = (flags & ~O_TRUNC) | O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), openFlags | O_NOFOLLOW, mode);
    if (fd < 0 && errno == ELOOP) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !isOwnOrSystems(link.st_uid))
            return Error("it is a symbolic link of another user's", ELOOP);
        fd = ::open(path.c_str(), openFlags, mode);
    }
    if (fd < 0)
        return Error(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (S_ISREG(info.st_mode) && info.st_uid != ::geteuid())) {
        ::close(fd);
        return Error("another user owns it", EPERM);
    }
    if (truncate && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return Error(error);
    }
    return blocking(fd);
}

} // namespace platform::base
