// Discards the sound but keeps real time: a frame counts as heard when its
// time has come, and a write returns once the frames before it are heard,
// so one write is queued. When nothing plays the clock starts afresh.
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
    std::uint64_t playedFrames() const override;
    bool waitPlayed(std::uint64_t frame) override;
    void setBusy(bool busy) override;

private:
    std::chrono::steady_clock::time_point dueTime(std::uint64_t frame) const;

    int m_rate;
    std::uint64_t m_written = 0;
    std::uint64_t m_epochFrame = 0;
    std::chrono::steady_clock::time_point m_epoch;
    bool m_restart = true;
};

} // namespace platform::mci
