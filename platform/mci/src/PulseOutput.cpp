#include "PulseOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cerrno>

namespace platform::mci {
namespace {

constexpr int kRate = 44100;
constexpr std::size_t kFrameBytes = 2 * sizeof(float);
// About 93 ms: the server asks for this much at a time, and the mixer
// mixes no more at once.
constexpr std::size_t kPeriodFrames = 4096;
// About half a second in the server. Asked to fit its latency to this, the
// server runs its sink at about a third of it, and wakes as seldom.
constexpr std::size_t kTargetFrames = kRate / 2;
// A play counts as heard this long before its last frame sounds, so that
// the next play of a run, started from its notification, follows it
// without a gap.
constexpr std::uint64_t kLeadFrames = kRate / 100;
// How long a wait for the end of a play sleeps at most when the server has
// not yet told where it is since a flush.
constexpr pa_usec_t kTimingWait = 20 * PA_USEC_PER_MSEC;

void signalLoop(pa_threaded_mainloop* loop)
{
    pa_threaded_mainloop_signal(loop, 0);
}

} // namespace

std::unique_ptr<PulseOutput> PulseOutput::create()
{
    std::unique_ptr<PulseOutput> output(new PulseOutput);
    if (!output->connect())
        return nullptr;
    return output;
}

bool PulseOutput::connect()
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), program_invocation_short_name);
    if (!m_context)
        return false;
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); }, m_loop);
    // Only a server that already runs: none is started for the player.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(m_loop) < 0)
        return false;

    pa_threaded_mainloop_lock(m_loop);
    pa_context_state_t contextState;
    while ((contextState = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(contextState))
        pa_threaded_mainloop_wait(m_loop);
    bool ready = false;
    if (contextState == PA_CONTEXT_READY) {
        const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, kRate, 2 };
        m_stream = pa_stream_new(m_context, "Playback", &format, nullptr);
    }
    if (m_stream) {
        auto streamSignal = [](pa_stream*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); };
        pa_stream_set_state_callback(m_stream, streamSignal, m_loop);
        pa_stream_set_latency_update_callback(m_stream, streamSignal, m_loop);
        pa_stream_set_write_callback(
            m_stream, [](pa_stream*, std::size_t, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); },
            m_loop);
        pa_stream_set_underflow_callback(m_stream, drained, this);
        // A prebuffer of one frame: a play is heard as soon as its first
        // period is written.
        pa_buffer_attr attr {};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(kTargetFrames * kFrameBytes);
        attr.prebuf = static_cast<std::uint32_t>(kFrameBytes);
        attr.minreq = static_cast<std::uint32_t>(kPeriodFrames * kFrameBytes);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0) {
            pa_stream_state_t streamState;
            while ((streamState = pa_stream_get_state(m_stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(streamState))
                pa_threaded_mainloop_wait(m_loop);
            ready = streamState == PA_STREAM_READY;
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
    return ready;
}

PulseOutput::~PulseOutput()
{
    if (!m_loop)
        return;
    // With the loop's thread ended, no callback runs any more.
    pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_loop);
}

int PulseOutput::rate() const
{
    return kRate;
}

std::size_t PulseOutput::periodFrames() const
{
    return kPeriodFrames;
}

bool PulseOutput::usable() const
{
    return pa_context_get_state(m_context) == PA_CONTEXT_READY && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

std::size_t PulseOutput::waitWritable(std::size_t frames)
{
    pa_threaded_mainloop_lock(m_loop);
    const std::size_t wanted = std::min(frames, kPeriodFrames) * kFrameBytes;
    std::size_t writable = 0;
    // The server's request for more wakes the wait, as does a failure.
    while (!m_interrupted && usable() && (writable = pa_stream_writable_size(m_stream)) < wanted)
        pa_threaded_mainloop_wait(m_loop);
    std::size_t result = 0;
    if (!m_interrupted)
        result = usable() ? std::min(frames, writable / kFrameBytes) : frames; // a lost server: write() says so
    pa_threaded_mainloop_unlock(m_loop);
    return result;
}

bool PulseOutput::write(const float* frames, std::size_t count)
{
    pa_threaded_mainloop_lock(m_loop);
    const bool written = !m_interrupted && usable()
        && pa_stream_write(m_stream, frames, count * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) == 0;
    if (written) {
        m_written += count;
        m_drainedAt = 0;
    }
    pa_threaded_mainloop_unlock(m_loop);
    return written;
}

std::int64_t PulseOutput::queuedFrames() const
{
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(m_stream, &latency, &negative) < 0)
        return -1;
    if (negative)
        return 0; // the server has played past the last frame written
    return static_cast<std::int64_t>(latency * kRate / PA_USEC_PER_SEC);
}

void PulseOutput::drained(pa_stream*, void* output)
{
    auto* self = static_cast<PulseOutput*>(output);
    self->m_drainedAt = pa_rtclock_now();
    self->m_drainedQueued = std::max<std::int64_t>(0, self->queuedFrames());
    signalLoop(self->m_loop);
}

std::uint64_t PulseOutput::played() const
{
    std::int64_t queued = queuedFrames();
    if (m_drainedAt != 0) {
        // The server's clock for the stream stands still once it has taken
        // the last frame: what its sink still holds plays out meanwhile.
        const auto since = static_cast<std::int64_t>((pa_rtclock_now() - m_drainedAt) * kRate / PA_USEC_PER_SEC);
        queued = std::max<std::int64_t>(0, m_drainedQueued - since);
    }
    if (queued >= 0) {
        const std::uint64_t heard = m_written - std::min(m_written, static_cast<std::uint64_t>(queued));
        m_played = std::max(m_played, std::min(m_written, heard + kLeadFrames));
    }
    return m_played;
}

std::uint64_t PulseOutput::playedFrames() const
{
    pa_threaded_mainloop_lock(m_loop);
    const std::uint64_t result = played();
    pa_threaded_mainloop_unlock(m_loop);
    return result;
}

void PulseOutput::waitEvent(std::uint64_t micros)
{
    pa_time_event* timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + micros,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* loop) {
            signalLoop(static_cast<pa_threaded_mainloop*>(loop));
        },
        m_loop);
    pa_threaded_mainloop_wait(m_loop);
    if (timer)
        pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
}

bool PulseOutput::waitPlayed(std::uint64_t frame)
{
    pa_threaded_mainloop_lock(m_loop);
    bool result = true;
    // Sleeps until the frame should be heard, then looks again where the
    // server is; a failure or an interruption wakes it earlier.
    while (!m_interrupted) {
        if (!usable()) {
            result = false;
            break;
        }
        const std::uint64_t heard = played();
        if (heard >= frame)
            break;
        const pa_usec_t untilHeard = (frame - heard) * PA_USEC_PER_SEC / kRate;
        waitEvent(queuedFrames() < 0 ? std::min(untilHeard, kTimingWait) : untilHeard);
    }
    pa_threaded_mainloop_unlock(m_loop);
    return result;
}

std::uint32_t PulseOutput::latencyMs() const
{
    pa_threaded_mainloop_lock(m_loop);
    const std::int64_t queued = queuedFrames();
    pa_threaded_mainloop_unlock(m_loop);
    return queued < 0 ? 0 : static_cast<std::uint32_t>(queued * 1000 / kRate);
}

void PulseOutput::discardQueued()
{
    pa_threaded_mainloop_lock(m_loop);
    if (usable()) {
        // A flush drops only what the stream holds; corked first, the
        // stream gets back what its sink has taken but not yet played, and
        // the flush drops that too.
        for (pa_operation* step : { pa_stream_cork(m_stream, 1, nullptr, nullptr),
                 pa_stream_flush(m_stream, nullptr, nullptr), pa_stream_cork(m_stream, 0, nullptr, nullptr) })
            if (step)
                pa_operation_unref(step);
        if (pa_operation* update = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
            pa_operation_unref(update);
    }
    // What was dropped counts as played: the plays waiting for it end.
    m_played = m_written;
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::interrupt()
{
    pa_threaded_mainloop_lock(m_loop);
    m_interrupted = true;
    signalLoop(m_loop);
    pa_threaded_mainloop_unlock(m_loop);
}

} // namespace platform::mci
