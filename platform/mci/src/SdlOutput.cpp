#include "SdlOutput.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::mci {
namespace {

// About 46 ms at 44.1 kHz: the device thread, the mixer and the sound
// server each wake some twenty times a second.
constexpr Uint16 kPeriodFrames = 2048;
// When the sound stops within a period (a play has ended), the device
// thread waits this long for the next play's frames before it fills the
// rest with silence, so that plays started from a notification follow
// without a gap. The device still holds the period before.
constexpr auto kFollowWait = std::chrono::milliseconds(10);
// How often a wait looks whether the device is still there, should it no
// longer call back.
constexpr auto kDeviceTimeout = std::chrono::milliseconds(250);

// ALSA prints every failed probe (no card, no default device) on stderr;
// a failed open is reported in the trace instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

std::unique_ptr<SdlOutput> SdlOutput::create()
{
    snd_lib_error_set_handler(quietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::unique_ptr<SdlOutput> output(new SdlOutput);
    SDL_AudioSpec want {};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kPeriodFrames;
    want.callback = feed;
    want.userdata = output.get();
    SDL_AudioSpec have {};
    // The device opens paused: it calls back only once the ring is sized.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    {
        std::lock_guard lock(output->m_mutex);
        output->m_device = device;
        output->m_rate = have.freq;
        output->m_period = have.samples;
        output->m_ring.assign(4 * static_cast<std::size_t>(have.samples), 0.0f);
    }
    SDL_PauseAudioDevice(device, 0);
    return output;
}

void SdlOutput::releaseThreadState()
{
    // Frees SDL's data for the calling thread, so it has to run on the thread that is finishing.
    SDL_TLSCleanup();
}

SdlOutput::~SdlOutput()
{
    SDL_CloseAudioDevice(m_device); // returns when the device thread has ended
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::feed(void* output, std::uint8_t* stream, int bytes)
{
    static_cast<SdlOutput*>(output)->fill(
        reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

std::size_t SdlOutput::take(float* out, std::size_t frames)
{
    const std::size_t ringFrames = m_ring.size() / 2;
    const std::size_t count = std::min(frames, m_queued);
    for (std::size_t done = 0; done < count;) {
        const std::size_t run = std::min(count - done, ringFrames - m_head);
        std::memcpy(out + 2 * done, m_ring.data() + 2 * m_head, run * 2 * sizeof(float));
        done += run;
        m_head = (m_head + run) % ringFrames;
    }
    m_queued -= count;
    m_taken += count;
    return count;
}

void SdlOutput::fill(float* out, std::size_t frames)
{
    std::unique_lock lock(m_mutex);
    std::size_t done = take(out, frames);
    if (done < frames && (done > 0 || m_sounding) && !m_interrupted) {
        // The sound stops here: its play's notification leaves now, and the
        // next play of a run may follow at once.
        m_changed.notify_all();
        m_changed.wait_for(lock, kFollowWait, [&] { return m_queued > 0 || m_interrupted; });
        done += take(out + 2 * done, frames - done);
    }
    m_sounding = done == frames;
    std::fill(out + 2 * done, out + 2 * frames, 0.0f);
    lock.unlock();
    m_changed.notify_all();
}

template <typename Done>
bool SdlOutput::waitFor(std::unique_lock<std::mutex>& lock, Done done)
{
    // A device that has gone away is still called back in time, with
    // nothing to play; SDL says it has stopped.
    while (!done()) {
        if (m_interrupted || SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_PLAYING)
            return false;
        m_changed.wait_for(lock, kDeviceTimeout, [&] { return done() || m_interrupted; });
    }
    return true;
}

std::size_t SdlOutput::waitWritable(std::size_t frames)
{
    std::unique_lock lock(m_mutex);
    const std::size_t ringFrames = m_ring.size() / 2;
    const std::size_t wanted = std::min(frames, m_period);
    if (!waitFor(lock, [&] { return ringFrames - m_queued >= wanted; }))
        return m_interrupted ? 0 : frames; // a lost device: write() says so
    return std::min(frames, ringFrames - m_queued);
}

bool SdlOutput::write(const float* frames, std::size_t count)
{
    std::unique_lock lock(m_mutex);
    const std::size_t ringFrames = m_ring.size() / 2;
    std::size_t done = 0;
    while (done < count) {
        if (!waitFor(lock, [&] { return m_queued < ringFrames; }))
            return false;
        std::size_t tail = (m_head + m_queued) % ringFrames;
        const std::size_t run = std::min({ count - done, ringFrames - m_queued, ringFrames - tail });
        std::memcpy(m_ring.data() + 2 * tail, frames + 2 * done, run * 2 * sizeof(float));
        m_queued += run;
        m_written += run;
        done += run;
        m_changed.notify_all();
    }
    return true;
}

std::uint64_t SdlOutput::playedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_taken;
}

bool SdlOutput::waitPlayed(std::uint64_t frame)
{
    std::unique_lock lock(m_mutex);
    return waitFor(lock, [&] { return m_taken >= frame; }) || m_interrupted;
}

void SdlOutput::discardQueued()
{
    std::lock_guard lock(m_mutex);
    // What was dropped counts as played: the plays waiting for it end.
    m_taken += m_queued;
    m_queued = 0;
    m_sounding = false;
    m_changed.notify_all();
}

void SdlOutput::interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
}

std::uint32_t SdlOutput::latencyMs() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::uint32_t>(m_queued * 1000 / static_cast<std::uint64_t>(m_rate));
}

} // namespace platform::mci
