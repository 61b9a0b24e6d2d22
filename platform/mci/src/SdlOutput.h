// The sound card through SDL2. SDL's device thread asks for a period of
// frames at a time and takes them from a small ring that the mixer's thread
// fills; each side sleeps until the other has done its part, so a playing
// output wakes each thread once a period, and an idle one not at all.
#pragma once

#include "AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::mci {

class SdlOutput final : public AudioOutput {
public:
    // Null when no device opens; SDL's audio subsystem is then shut again.
    static std::unique_ptr<SdlOutput> create();
    // Frees what SDL keeps for the calling thread (its error text), for a
    // thread that used SDL and ends.
    static void releaseThreadState();
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;
    int rate() const override { return m_rate; }
    std::string name() const override { return "device"; }
    std::size_t periodFrames() const override { return m_period; }
    std::size_t waitWritable(std::size_t frames) override;
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override;
    bool waitPlayed(std::uint64_t frame) override;
    std::uint32_t latencyMs() const override;
    void discardQueued() override;
    void interrupt() override;

private:
    SdlOutput() = default;
    // SDL's device thread: fills `frames` frames for the device.
    static void feed(void* output, std::uint8_t* stream, int bytes);
    void fill(float* out, std::size_t frames);
    std::size_t take(float* out, std::size_t frames);
    // Waits on m_changed until `done`, the output is interrupted or the
    // device is gone; false for the last two. Assumes m_mutex, through lock.
    template <typename Done>
    bool waitFor(std::unique_lock<std::mutex>& lock, Done done);

    std::uint32_t m_device = 0;
    int m_rate = 0;
    std::size_t m_period = 0;

    // Shared between the mixer's thread and SDL's, guarded by m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // frames queued, taken or dropped; interrupted
    std::vector<float> m_ring;         // two periods of stereo frames
    std::size_t m_head = 0;            // the frame the device takes next
    std::size_t m_queued = 0;
    std::uint64_t m_written = 0;
    std::uint64_t m_taken = 0;
    bool m_sounding = false; // the last period handed to the device ended in sound
    bool m_interrupted = false;
};

} // namespace platform::mci
