/*
 * Splits the replacing of a file in two, so that a caller can prepare several files before
 * committing any. prepareFile hands over the path of a finished temporary file; commitFile uses it
 * up, by renaming it or by deleting it on failure. writeFileAtomically runs both and returns the
 * first error.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace progman {

using platform::base::Error;
using platform::base::Result;

Result<std::string> prepareFile(const std::string& path, std::string_view text)
{
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    if (made)
        return Error(made.value());
    // Beside the target, because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Error(errno);
    std::size_t done = 0;
    int error = 0;
    while (done < text.size() && error == 0) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted or short write goes round again from done.
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written > 0)
            done += static_cast<std::size_t>(written);
    }
    // mkostemp creates the file for its owner alone, hence the chmod; the sync puts the text on
    // disk before the rename.
    if (error == 0 && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Error(error);
    }
    return temporary;
}

Result<void> commitFile(const std::string& temporary, const std::string& path)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, as unlink may change errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return Error(error);
    }
    return {};
}

Result<void> writeFileAtomically(const std::string& path, std::string_view text)
{
    const std::string temporary = TRY(prepareFile(path, text));
    return commitFile(temporary, path);
}

} // namespace progman
