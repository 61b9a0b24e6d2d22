/*
 * Opens the target, checks that it is a regular file and only then empties it, and hands the
 * descriptor to libsndfile, which turns the mixer's float frames into 16-bit samples. The object
 * owns both the libsndfile handle and the descriptor.
 */
#include "FileOutput.h"

#include <sndfile.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mci {
namespace {

// Opens the file for writing, created if need be, without waiting on a FIFO
// (which has no reader, or one that never reads) and without emptying
// anything that is not a regular file.
base::Result<int> openRegularForWriting(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return base::Error(errno);
    struct stat info {};
    int failure = 0;
    // The order matters: the file is emptied only once it is known to be regular. F_SETFL with 0
    // then takes O_NONBLOCK off again, as it was wanted for the open alone.
    if (::fstat(fd, &info) != 0)
        failure = errno;
    else if (!S_ISREG(info.st_mode))
        failure = ENXIO;
    else if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0)
        failure = errno;
    if (failure != 0) {
        ::close(fd);
        return base::Error(failure);
    }
    return fd;
}

} // namespace

base::Result<std::unique_ptr<FileOutput>> FileOutput::create(const std::string& path, int rate)
{
    const int fd = TRY(openRegularForWriting(path));
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // SF_FALSE leaves the descriptor ours, so it is closed here on failure and by the destructor
    // otherwise.
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr) {
        ::close(fd);
        return base::Error(sf_strerror(nullptr));
    }
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    // Samples beyond full scale are held at the limit instead of wrapping around in the 16-bit
    // conversion.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::unique_ptr<FileOutput>(new FileOutput(file, fd, rate));
}

FileOutput::FileOutput(SNDFILE* file, int fd, int rate)
    : m_file(file)
    , m_fd(fd)
    , m_rate(rate)
{
}

FileOutput::~FileOutput()
{
    // Before the descriptor goes, because closing still writes to it.
    sf_close(m_file);
    ::close(m_fd);
}

bool FileOutput::write(const float* frames, std::size_t count)
{
    const sf_count_t written = sf_writef_float(m_file, frames, static_cast<sf_count_t>(count));
    m_written += count;
    return written == static_cast<sf_count_t>(count);
}

} // namespace platform::mci
