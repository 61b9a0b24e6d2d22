/*
 * Plays interleaved float stereo through SDL's queue, without a callback. write() holds the caller
 * back while the queue is too full, and the played position and latency are derived from what SDL
 * still has queued. create() opens and starts the device, and the object it returns owns both the
 * device and one reference to the audio subsystem.
 */
#include "SdlOutput.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include <chrono>
#include <thread>

namespace platform::mci {
namespace {

constexpr std::uint64_t kQueueFrames = 2048;  // about 46 ms at 44.1 kHz
constexpr int kFrameBytes = 2 * sizeof(float);

// ALSA prints every failed probe (no card, no default device) on stderr;
// a failed open is reported in the trace instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...)
{
}

} // namespace

std::unique_ptr<SdlOutput> SdlOutput::create()
{
    snd_lib_error_set_handler(quietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec want {};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    SDL_AudioSpec have {};
    // Only the rate may differ from the request, so frames stay float stereo and kFrameBytes
    // holds; callers must use the rate actually obtained.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlOutput>(new SdlOutput(device, have.freq));
}

void SdlOutput::releaseThreadState()
{
    // Frees SDL's data for the calling thread, so it has to run on the thread that is finishing.
    SDL_TLSCleanup();
}

SdlOutput::SdlOutput(std::uint32_t device, int rate)
    : m_device(device)
    , m_rate(rate)
{
}

SdlOutput::~SdlOutput()
{
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint64_t SdlOutput::queuedFrames() const
{
    return SDL_GetQueuedAudioSize(m_device) / kFrameBytes;
}

bool SdlOutput::write(const float* frames, std::size_t count)
{
    // The limit is checked before queueing: with exactly 2,048 frames queued, a write of 512 goes
    // through and leaves 2,560.
    while (queuedFrames() > kQueueFrames) {
        if (SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_PLAYING)
            return false;  // the device went away
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_written += count;
    return SDL_QueueAudio(m_device, frames, static_cast<Uint32>(count * kFrameBytes)) == 0;
}

std::uint64_t SdlOutput::playedFrames() const
{
    // Frames count as played once SDL takes them from the queue: 10,000 written with 1,500 queued
    // gives 8,500.
    return m_written - queuedFrames();
}

void SdlOutput::waitPlayed(std::uint64_t frame)
{
    while (playedFrames() < frame && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void SdlOutput::discardQueued()
{
    // m_written stays as it is, so the discarded frames count as played and a waitPlayed() for
    // them ends.
    SDL_ClearQueuedAudio(m_device);
}

std::uint32_t SdlOutput::latencyMs() const
{
    return static_cast<std::uint32_t>(queuedFrames() * 1000 / static_cast<std::uint64_t>(m_rate));
}

} // namespace platform::mci
