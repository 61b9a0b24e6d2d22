// The sound card through a PulseAudio server (or PipeWire's, which speaks
// the same protocol). The stream keeps about half a second in the server,
// so that the server and the mixer each wake a few times a second; the
// server asks for a period when it has room, and the mixer's thread sleeps
// until it does. A stop flushes what the server holds, so it is heard at
// once.
#pragma once

#include "AudioOutput.h"

#include <cstdint>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace platform::mci {

class PulseOutput final : public AudioOutput {
public:
    // Null when no server answers (none is started for it).
    static std::unique_ptr<PulseOutput> create();
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;
    int rate() const override;
    std::string name() const override { return "device"; }
    std::size_t periodFrames() const override;
    std::size_t waitWritable(std::size_t frames) override;
    bool write(const float* frames, std::size_t count) override;
    std::uint64_t playedFrames() const override;
    bool waitPlayed(std::uint64_t frame) override;
    std::uint32_t latencyMs() const override;
    void discardQueued() override;
    void interrupt() override;

private:
    PulseOutput() = default;
    bool connect();
    bool usable() const;
    // Frames between the last one written and the one heard now, or -1
    // while the server has not said since a flush. Assumes the loop's lock.
    std::int64_t queuedFrames() const;
    // The frames heard, counting those within the lead. Assumes the loop's lock.
    std::uint64_t played() const;
    // Sleeps until the server says something, or `micros` have passed.
    // Assumes the loop's lock.
    void waitEvent(std::uint64_t micros);
    // The server has taken every frame written (the loop's thread).
    static void drained(pa_stream* stream, void* output);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;

    // Guarded by the loop's lock.
    std::uint64_t m_written = 0;
    mutable std::uint64_t m_played = 0; // never goes back
    std::uint64_t m_drainedAt = 0;      // when the server took the last frame written, in its clock's µs
    std::int64_t m_drainedQueued = 0;   // frames its sink still held then
    bool m_interrupted = false;
};

} // namespace platform::mci
