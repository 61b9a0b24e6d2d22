#include "WaveFile.h"

#include "ElementFile.h"

#include "base/ByteReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::mci {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// All or nothing: an error or the end of the file before the last byte gives false, and the buffer
// may then be partly filled.
bool readAt(int fd, off_t offset, void* buffer, std::size_t size)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

WaveFile::WaveFile(WaveFile&& other) noexcept
{
    *this = std::move(other);
}

WaveFile& WaveFile::operator=(WaveFile&& other) noexcept
{
    // Swapped, not copied, so that each descriptor keeps one owner: the old one is closed when the
    // other object ends. In move construction the other is left with -1.
    std::swap(m_fd, other.m_fd);
    m_frames = other.m_frames;
    m_rate = other.m_rate;
    m_channels = other.m_channels;
    m_bytesPerSecond = other.m_bytesPerSecond;
    m_formatTag = other.m_formatTag;
    m_hasFact = other.m_hasFact;
    m_factFrames = other.m_factFrames;
    return *this;
}

WaveFile::~WaveFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

base::Result<void> WaveFile::open(const std::string& path)
{
    m_fd = TRY(openElementFile(path));
    // Reads with pread, which leaves the file offset alone, so libsndfile starts where it would
    // have without this step.
    readChunks();
    SF_INFO sfInfo {};
    // SF_FALSE keeps the descriptor ours: sf_close leaves it open for later streams.
    SNDFILE* probe = sf_open_fd(m_fd, SFM_READ, &sfInfo, SF_FALSE);
    if (probe == nullptr)
        return base::Error(sf_strerror(nullptr));
    sf_close(probe);
    // Later conversions divide by the rate, so zero must not get through.
    if (sfInfo.channels <= 0 || sfInfo.samplerate <= 0 || sfInfo.frames < 0)
        return base::Error("no channels, no rate, or no length");
    m_rate = sfInfo.samplerate;
    m_channels = sfInfo.channels;
    m_frames = static_cast<std::uint64_t>(sfInfo.frames);
    // Tag 0 means no format chunk was found, and the fact count is then ignored. For a compressed
    // file, 4096 decoded frames with a fact count of 4000 give 4000.
    const bool compressed = m_formatTag != kFormatPcm && m_formatTag != kFormatFloat && m_formatTag != 0;
    if (compressed && m_hasFact)
        m_frames = std::min<std::uint64_t>(m_frames, m_factFrames);
    // Without a stored byte rate, 16-bit samples are assumed: 44100 stereo gives 176400.
    if (m_bytesPerSecond == 0)
        m_bytesPerSecond = static_cast<std::uint32_t>(m_rate) * static_cast<std::uint32_t>(m_channels) * 2;
    return {};
}

// Reads the format tag, the bytes a second and the fact count from the RIFF
// chunks before the data. Anything that does not look like RIFF WAVE is left
// to libsndfile.
void WaveFile::readChunks()
{
    std::uint8_t header[12];
    if (!readAt(m_fd, 0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WAVE", 4) != 0)
        return;
    off_t offset = 12;
    std::uint8_t chunk[8];
    while (readAt(m_fd, offset, chunk, sizeof chunk)) {
        base::ByteReader chunkHeader(chunk);
        std::uint32_t size = 0;
        chunkHeader.skip(4);
        chunkHeader.readU32le(size);
        const off_t body = offset + 8;
        if (std::memcmp(chunk, "data", 4) == 0)
            return;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            std::uint8_t fmt[40] = {};
            if (!readAt(m_fd, body, fmt, std::min<std::uint32_t>(size, sizeof fmt)))
                return;
            base::ByteReader fields(fmt);
            fields.readU16le(m_formatTag);
            fields.skip(6);
            fields.readU32le(m_bytesPerSecond);
            // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID.
            if (m_formatTag == kFormatExtensible && size >= 40) {
                fields.skip(12);
                fields.readU16le(m_formatTag);
            }
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            std::uint8_t fact[4];
            if (!readAt(m_fd, body, fact, sizeof fact))
                return;
            m_hasFact = true;
            base::ByteReader(fact).readU32le(m_factFrames);
        }
        offset = body + size + (size & 1);
    }
}

WaveStream::~WaveStream()
{
    // The decoder goes first, since it works on the descriptor closed after it.
    if (file != nullptr)
        sf_close(file);
    if (fd >= 0)
        ::close(fd);
}

std::unique_ptr<WaveStream> WaveFile::openStream() const
{
    // A new open file description through the process's descriptor table:
    // its own offset, and still the same file if it was renamed since.
    auto stream = std::make_unique<WaveStream>();
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    stream->fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (stream->fd < 0)
        return nullptr;
    SF_INFO sfInfo {};
    stream->file = sf_open_fd(stream->fd, SFM_READ, &sfInfo, SF_FALSE);
    // The channel count must still match, as the reader sizes its buffers by it. On return the
    // stream's destructor frees whatever was opened.
    if (stream->file == nullptr || sfInfo.channels != m_channels)
        return nullptr;
    return stream;
}

} // namespace platform::mci
