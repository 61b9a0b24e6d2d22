#include "FileBytes.h"

#include "base/FileOpening.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::version {
namespace {

constexpr off_t kMaxFileSize = off_t { 512 } * 1024 * 1024;

} // namespace

base::Result<std::vector<BYTE>> readAll(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return base::Error(errno);
    if (S_ISDIR(info.st_mode))
        return base::Error(EISDIR);
    if (info.st_size > kMaxFileSize)
        return base::Error(EFBIG);
    std::vector<BYTE> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return base::Error(errno);
        if (got == 0)
            break; // the file shrank while it was read
        have += static_cast<std::size_t>(got);
    }
    // Cuts off the zero bytes that were never filled when the file shrank; one that grew is read
    // only up to the size fstat gave.
    bytes.resize(have);
    return bytes;
}

base::Result<std::vector<BYTE>> readFile(const std::string& linuxPath)
{
    const int fd = TRY(base::openRegularFile(linuxPath));
    auto bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

} // namespace platform::version
