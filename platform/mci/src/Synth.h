// The General MIDI synthesizer: FluidSynth with one SoundFont, loaded once
// by a synth that only keeps it. Each play renders on a FluidSynth synth of
// its own, made by reset() and given the SoundFont: nothing of an earlier
// play (a voice, the reverb's tail) can sound in it. The SoundFont's samples
// are read from the file when a channel first selects an instrument that
// needs them, and given back when no channel uses them any more. Its gain
// makes typical songs about as loud as typical wave files; a peak limiter
// keeps the busiest ones from clipping. We drive it event by event and pull
// its output ourselves: no FluidSynth audio driver, no FluidSynth player;
// only the threads on which it may render voices in parallel.
// Not thread-safe: the audio engine's lock guards every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_sfont_t fluid_sfont_t;

namespace platform::mci {

class Synth {
public:
    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth();

    // The cores a synthesizer that renders ahead of time (for a file) may
    // use: those the process may use, up to a limit. One keeps up with real
    // time.
    static int renderCores();
    // Loads the SoundFont for plays at the output rate that render on
    // `cores` cores.
    bool load(const std::string& soundFont, int rate, int cores = 1);
    int rate() const { return m_rate; }
    int cores() const { return m_cores; }

    // A fresh synthesizer for a play: every channel in its power-on state,
    // no voice, the reverb and chorus silent.
    void reset();
    // Lets the play's synthesizer go, and the samples its instruments held;
    // the next play starts with reset().
    void release();
    // The device that played has closed: releaseIfIdle() lets go unless a
    // play has reset the synthesizer since.
    void markIdle() { m_idle = true; }
    void releaseIfIdle();
    void channelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // The body of a SysEx message, after 0xF0 (a trailing 0xF7 is dropped).
    void sysex(std::span<const std::uint8_t> body);
    // Overwrites `frames` interleaved stereo frames, limited to a peak of
    // -1 dBFS.
    void render(float* stereo, std::size_t frames);

private:
    void limit(float* stereo, std::size_t frames);
    void recover(float* stereo, std::size_t frames);

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_keeper = nullptr; // loaded the SoundFont, owns it; never plays
    fluid_sfont_t* m_font = nullptr;
    fluid_synth_t* m_synth = nullptr; // the play's; null before reset() and after release()
    int m_rate = 0;
    int m_cores = 1;
    bool m_idle = false;
    float m_release = 1.0f;   // the limiter's recovery towards no reduction, per frame
    float m_reduction = 1.0f; // the limiter's gain now
};

} // namespace platform::mci
