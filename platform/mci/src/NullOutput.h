// Discards the sound but keeps real time: a write returns when the frames
// would have been heard. When nothing plays the clock starts afresh.
#pragma once

#include "AudioOutput.h"

#include <chrono>

namespace platform::mci {

class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(int rate = 44100);
    int rate() const override { return m_rate; }
    std::string name() const override { return "null"; }
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override { return m_written; }
    void setBusy(bool busy) override;

private:
    int m_rate;
    std::uint64_t m_written = 0;
    std::uint64_t m_epochFrame = 0;
    std::chrono::steady_clock::time_point m_epoch;
    bool m_restart = true;
};

} // namespace platform::mci
