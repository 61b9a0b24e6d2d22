// Writes the sound to a 16-bit stereo WAV file as fast as it is mixed. The
// header is kept up to date after every write, so the file is complete at
// any moment; long periods keep the cost of that small.
#pragma once

#include "AudioOutput.h"
#include "base/Result.h"

#include <memory>

typedef struct sf_private_tag SNDFILE;

namespace platform::mci {

class FileOutput final : public AudioOutput {
public:
    // Fails with the errno code when the file cannot be created or is not
    // a regular file (a FIFO or a device is refused without waiting: ENXIO).
    static base::Result<std::unique_ptr<FileOutput>> create(const std::string& path, int rate = 44100);
    ~FileOutput() override;
    int rate() const override { return m_rate; }
    std::string name() const override { return "file"; }
    bool rendersAhead() const override { return true; }
    std::size_t periodFrames() const override { return 8192; }
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override { return m_written; }

private:
    FileOutput(SNDFILE* file, int fd, int rate);
    SNDFILE* m_file;
    int m_fd;
    int m_rate;
    std::uint64_t m_written = 0;
};

} // namespace platform::mci
