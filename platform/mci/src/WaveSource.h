// Plays a range of a wave file: decodes with libsndfile, folds the channels
// into stereo and converts to the output rate, giving exactly the number of
// frames asked for (silence pads the filter's last fraction of a frame).
#pragma once

#include "AudioSource.h"
#include "Resampler.h"
#include "WaveFile.h"

#include <memory>
#include <vector>

namespace platform::mci {

class WaveSource final : public AudioSource {
public:
    // Frames are counted in the file's rate (start, count) and in the
    // output's rate (outputFrames).
    WaveSource(std::unique_ptr<WaveStream> stream, int channels, int fileRate, int outputRate, std::uint64_t startFrame,
        std::uint64_t frameCount, std::uint64_t outputFrames);

    // Seeks to the start; false when the file cannot be positioned.
    bool start();
    std::uint64_t remainingFrames() const override { return m_outputRemaining; }
    bool mixInto(float* mix, std::size_t frames) override;

private:
    bool readStereo(float* out, std::size_t frames);
    bool refill();

    std::unique_ptr<WaveStream> m_stream;
    int m_channels;
    std::uint64_t m_startFrame;
    std::uint64_t m_inputRemaining;
    std::uint64_t m_outputRemaining;
    std::unique_ptr<Resampler> m_resampler;
    bool m_flushed = false;
    std::vector<float> m_raw;
    std::vector<float> m_input; // stereo frames not yet given to the resampler
    std::size_t m_inputPos = 0;
    std::size_t m_inputCount = 0;
    std::vector<float> m_output; // stereo frames at the output rate not yet mixed
    std::size_t m_outputPos = 0;
    std::size_t m_outputCount = 0;
};

} // namespace platform::mci
