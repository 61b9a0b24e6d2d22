#include "Synth.h"

#include "MidiMessages.h"

#include <fluidsynth.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <sched.h>

namespace platform::mci {
namespace {

// FluidSynth's default of 0.2 plays typical songs about 16 dB below typical
// wave files; 0.8 brings them within about 4 dB.
constexpr double kGain = 0.8;
constexpr float kCeiling = 0.891f; // -1 dBFS
constexpr double kReleaseSeconds = 0.2;
// More cores gain nothing when rendering ahead: a busy song has a few dozen
// voices, and each core more is one more thread to wake for every block.
constexpr int kMostRenderCores = 8;

} // namespace

int Synth::renderCores()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int count = ::sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    return std::clamp(count, 1, kMostRenderCores);
}

Synth::~Synth()
{
    release();
    if (m_keeper != nullptr)
        delete_fluid_synth(m_keeper); // with the SoundFont
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

bool Synth::load(const std::string& soundFont, int rate, int cores)
{
    // FluidSynth reports through its own logger on stderr; failures reach
    // the caller as results instead.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, nullptr, nullptr);

    m_settings = new_fluid_settings();
    if (m_settings == nullptr)
        return false;
    fluid_settings_setnum(m_settings, "synth.sample-rate", rate);
    fluid_settings_setnum(m_settings, "synth.gain", kGain);
    fluid_settings_setint(m_settings, "audio.realtime-prio", 0);
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    // A General MIDI font holds some 140 MB of samples; a song uses a few
    // of its instruments.
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_keeper = new_fluid_synth(m_settings);
    if (m_keeper == nullptr)
        return false;
    // The plays' voices render on one core for real time, on several for a
    // file; the threads FluidSynth adds for that keep the ordinary priority.
    fluid_settings_setint(m_settings, "synth.cpu-cores", cores);
    // FluidSynth loads samples in an OpenMP parallel region, which would
    // start a pool of one thread per core; one is enough for one SoundFont.
    omp_set_num_threads(1);
    // Loaded without selecting an instrument: the keeper holds no sample.
    const int id = fluid_synth_sfload(m_keeper, soundFont.c_str(), 0);
    if (id == FLUID_FAILED)
        return false;
    m_font = fluid_synth_get_sfont_by_id(m_keeper, id);
    m_rate = rate;
    m_cores = cores;
    m_release = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * rate)));
    return true;
}

void Synth::reset()
{
    // A synth's reset leaves its reverb ringing on from what it played, so
    // every play has a new one. Made first: samples both use stay loaded.
    fluid_synth_t* fresh = new_fluid_synth(m_settings);
    if (fresh != nullptr)
        fluid_synth_add_sfont(fresh, m_font); // every channel selects its first instrument
    release();
    m_synth = fresh;
    m_idle = false;
    m_reduction = 1.0f;
}

void Synth::releaseIfIdle()
{
    if (m_idle) {
        release();
        // The samples are many small blocks of the heap: give its free
        // pages back, or the memory stays with the process.
        malloc_trim(0);
    }
    m_idle = false;
}

void Synth::release()
{
    if (m_synth == nullptr)
        return;
    fluid_synth_remove_sfont(m_synth, m_font); // the keeper still owns it
    delete_fluid_synth(m_synth);
    m_synth = nullptr;
}

void Synth::channelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const int channel = status & midi::kChannelMask;
    switch (midi::kindOf(status)) {
    case midi::kNoteOff:
        fluid_synth_noteoff(m_synth, channel, data1);
        break;
    case midi::kNoteOn:
        fluid_synth_noteon(m_synth, channel, data1, data2);
        break; // velocity 0 is a note-off
    case midi::kKeyPressure:
        fluid_synth_key_pressure(m_synth, channel, data1, data2);
        break;
    case midi::kControlChange:
        fluid_synth_cc(m_synth, channel, data1, data2);
        break;
    case midi::kProgramChange:
        fluid_synth_program_change(m_synth, channel, data1);
        break;
    case midi::kChannelPressure:
        fluid_synth_channel_pressure(m_synth, channel, data1);
        break;
    case midi::kPitchBend:
        fluid_synth_pitch_bend(m_synth, channel, data1 | data2 << 7);
        break;
    default:
        break;
    }
}

void Synth::sysex(std::span<const std::uint8_t> body)
{
    if (!body.empty() && body.back() == midi::kSysExEscape)
        body = body.first(body.size() - 1);
    if (body.empty())
        return;
    fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()), nullptr,
        nullptr, nullptr, 0);
}

void Synth::render(float* stereo, std::size_t frames)
{
    if (m_synth == nullptr) {
        std::fill(stereo, stereo + 2 * frames, 0.0f); // no memory for a synthesizer: silence
        return;
    }
    fluid_synth_write_float(m_synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
    if (std::any_of(stereo, stereo + 2 * frames, [](float sample) { return std::fabs(sample) > kCeiling; }))
        limit(stereo, frames);
    else
        recover(stereo, frames);
}

// A peak above the ceiling takes the gain down at once (nothing goes over);
// the gain then comes back smoothly.
void Synth::limit(float* stereo, std::size_t frames)
{
    for (std::size_t i = 0; i < frames; ++i) {
        float* frame = stereo + 2 * i;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        m_reduction = wanted < m_reduction ? wanted : wanted - (wanted - m_reduction) * m_release;
        frame[0] *= m_reduction;
        frame[1] *= m_reduction;
    }
}

// The same as limit() when no peak is above the ceiling, in fewer steps: the
// gain comes back until it no longer changes (at no reduction, or as near to
// it as a float gets), and stays there.
void Synth::recover(float* stereo, std::size_t frames)
{
    std::size_t i = 0;
    for (; i < frames; ++i) {
        const float next = 1.0f - (1.0f - m_reduction) * m_release;
        if (next == m_reduction)
            break;
        m_reduction = next;
        stereo[2 * i] *= m_reduction;
        stereo[2 * i + 1] *= m_reduction;
    }
    if (m_reduction == 1.0f)
        return;
    for (std::size_t sample = 2 * i; sample < 2 * frames; ++sample)
        stereo[sample] *= m_reduction;
}

} // namespace platform::mci
