// The null output on a clock that a test advances: the mixer waits until the
// clock has moved, then mixes no more than the time it moved. advance() returns when the
// mixer has used up the time given and stopped to wait, so everything due in
// that time (sound, notifications) has happened.
#pragma once

#include "AudioOutput.h"

#include <condition_variable>
#include <mutex>

namespace platform::mci {

class ManualOutput final : public AudioOutput {
public:
    explicit ManualOutput(int rate = 44100);
    int rate() const override { return m_rate; }
    std::string name() const override { return "manual"; }
    std::size_t waitWritable(std::size_t frames) override;
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override;
    void setBusy(bool busy) override;
    void interrupt() override;

    // Called by the test's thread.
    void advance(std::uint64_t frames);

private:
    const int m_rate;
    mutable std::mutex m_mutex; // guards everything below
    std::condition_variable m_changed;
    std::uint64_t m_credit = 0; // frames the clock allows but not yet played
    std::uint64_t m_played = 0;
    bool m_waiting = false; // the audio thread waits for credit
    bool m_busy = false;    // the mixer has something to play
    bool m_interrupted = false;
};

} // namespace platform::mci
