// Stereo sample-rate conversion with libsamplerate; every input sample is
// used and the end of input is flushed through the filter.
#pragma once

#include <cstddef>
#include <memory>

typedef struct SRC_STATE_tag SRC_STATE;

namespace platform::mci {

class Resampler {
public:
    Resampler(int inputRate, int outputRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool valid() const { return m_state != nullptr; }
    // Converts stereo frames; `used` receives the input frames consumed.
    // With endOfInput the filter's tail comes out over the following calls.
    // Returns the frames written, or -1 on failure.
    long process(const float* input, std::size_t inputFrames, bool endOfInput, float* output, std::size_t outputFrames,
        std::size_t& used);

private:
    SRC_STATE* m_state = nullptr;
    double m_ratio;
};

} // namespace platform::mci
