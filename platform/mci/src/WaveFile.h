// A wave file opened for playing: its format, its exact length in sample
// frames, and a descriptor from which every play decodes its own stream with
// libsndfile. The length is what the data really holds: for compressed
// formats also no more than the "fact" chunk's count, since block rounding
// overstates it.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace platform::mci {

// One decoder over its own descriptor.
struct WaveStream {
    WaveStream() = default;
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;
    ~WaveStream();
    SNDFILE* file = nullptr;
    int fd = -1;
};

class WaveFile {
public:
    WaveFile() = default;
    WaveFile(WaveFile&& other) noexcept;
    WaveFile& operator=(WaveFile&& other) noexcept;
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;
    ~WaveFile();

    // Fails with the errno code of a file that cannot be opened (see
    // openElementFile), or code 0 for one libsndfile cannot decode.
    base::Result<void> open(const std::string& path);

    std::uint64_t frames() const { return m_frames; }
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Bytes a second of the stored data, for the bytes time format.
    std::uint32_t bytesPerSecond() const { return m_bytesPerSecond; }

    // A new decoder positioned at frame 0; null when it cannot be opened.
    std::unique_ptr<WaveStream> openStream() const;

private:
    void readChunks();

    int m_fd = -1;
    std::uint64_t m_frames = 0;
    int m_rate = 0;
    int m_channels = 0;
    std::uint32_t m_bytesPerSecond = 0;
    std::uint16_t m_formatTag = 0;
    bool m_hasFact = false;
    std::uint32_t m_factFrames = 0;
};

} // namespace platform::mci
