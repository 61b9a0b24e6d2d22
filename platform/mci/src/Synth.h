// The General MIDI synthesizer: one FluidSynth synth with one SoundFont,
// loaded once. Its gain makes typical songs about as loud as typical wave
// files; a peak limiter keeps the busiest ones from clipping. We drive it
// event by event and pull its output ourselves: no FluidSynth audio driver,
// no FluidSynth player; only the threads on which it renders voices in
// parallel.
// Not thread-safe: the audio engine's lock guards every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace platform::mci {

class Synth {
public:
    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth();

    // The cores the synthesizer renders on: those the process may use, up
    // to a limit.
    static int renderCores();
    // Creates the synth at the output rate and loads the SoundFont.
    bool load(const std::string& soundFont, int rate);
    bool loaded() const { return m_synth != nullptr; }
    int rate() const { return m_rate; }

    // Every channel back to its power-on state, every voice and the
    // reverb and chorus silent: nothing of an earlier play is heard.
    void reset();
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
    fluid_synth_t* m_synth = nullptr;
    int m_rate = 0;
    float m_release = 1.0f;  // the limiter's recovery towards no reduction, per frame
    float m_reduction = 1.0f;  // the limiter's gain now
};

} // namespace platform::mci
