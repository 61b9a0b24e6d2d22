#include "ElementFile.h"

#include "mci/mmsystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mci {

base::Result<int> openElementFile(const std::string& path)
{
    // O_PATH opens nothing but the name: a FIFO does not wait for a writer,
    // a device is not opened.
    const int named = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (named < 0)
        return base::Error(errno);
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
        return base::Error(failure);
    }
    // The file just looked at, opened for reading through its descriptor
    // (the name may have changed meanwhile).
    const int fd = ::open(("/proc/self/fd/" + std::to_string(named)).c_str(), O_RDONLY | O_CLOEXEC);
    const int openError = errno;
    ::close(named);
    if (fd < 0)
        return base::Error(openError);
    return fd;
}

DWORD elementFileError(const base::Error& error)
{
    switch (error.code) {
    case 0:
        return MCIERR_INVALID_FILE;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
    case ENXIO:
        return MCIERR_FILE_NOT_FOUND;
    default:
        return MCIERR_FILE_READ; // no permission, or the disk failed
    }
}

} // namespace platform::mci
