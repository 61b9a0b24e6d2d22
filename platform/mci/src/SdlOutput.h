// The sound card through SDL2's audio queue. The mixer's thread queues the
// frames; SDL's own device thread plays them. A short queue keeps stop and
// start quick.
#pragma once

#include "AudioOutput.h"

#include <cstdint>
#include <memory>

namespace platform::mci {

class SdlOutput final : public AudioOutput {
public:
    // Null when no device opens; SDL's audio subsystem is then shut again.
    static std::unique_ptr<SdlOutput> create();
    // Frees what SDL keeps for the calling thread (its error text), for a
    // thread that used SDL and ends.
    static void releaseThreadState();
    ~SdlOutput() override;
    int rate() const override { return m_rate; }
    std::string name() const override { return "device"; }
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override;
    void waitPlayed(std::uint64_t frame) override;
    std::uint32_t latencyMs() const override;
    void discardQueued() override;

private:
    SdlOutput(std::uint32_t device, int rate);
    std::uint64_t queuedFrames() const;

    std::uint32_t m_device;
    int m_rate;
    std::uint64_t m_written = 0;
};

} // namespace platform::mci
