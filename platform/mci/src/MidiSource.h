// Plays a range of a MIDI song through the synthesizer: our own sequencing,
// every event placed on its exact output frame. Starting somewhere in the
// middle first replays the controller, program and SysEx events before that
// point, so the instruments are right; notes before it are not sounded.
// Each event costs the same whatever the number of tracks: the song holds
// them merged. The synthesizer renders ahead of what the mixer takes, in
// blocks as long as the next event allows: its threads then do a block's
// work for each wake-up, not a period's.
#pragma once

#include "AudioSource.h"
#include "MidiSong.h"
#include "Synth.h"

#include <memory>
#include <vector>

namespace platform::mci {

class MidiSource final : public AudioSource {
public:
    // The longest block rendered at once. FluidSynth's threads wake for
    // every block: shorter blocks cost more in waking them than they share
    // out, and longer ones would not fit its own buffers.
    static constexpr std::size_t kRenderFrames = 8192;

    MidiSource(std::shared_ptr<const MidiSong> song, Synth& synth, std::uint32_t fromMs, std::uint32_t toMs);

    void start();
    std::uint64_t remainingFrames() const override { return m_endFrame - m_frame; }
    bool mixInto(float* mix, std::size_t frames) override;

private:
    // The next event of the whole song in time order, or null at the end;
    // m_peekTime is its time.
    const MidiEvent* peek();
    void advance() { ++m_next; }
    std::uint64_t frameOf(ScaledTime time) const;
    void send(const MidiEvent& event);
    // Sends the events due at the rendered position and renders the next
    // block, up to the next event; the buffer must be used up.
    void renderAhead();

    std::shared_ptr<const MidiSong> m_song;
    Synth& m_synth;
    std::uint64_t m_startFrame;
    std::uint64_t m_endFrame;
    std::uint64_t m_frame;         // the next frame to mix
    std::uint64_t m_renderedFrame; // the frame after the buffer's last

    // Cursor: the section being played, where it starts, and its next event.
    std::size_t m_section = 0;
    ScaledTime m_sectionStart = 0;
    std::size_t m_next = 0;
    ScaledTime m_peekTime = 0;
    std::vector<float> m_buffer; // rendered frames, m_frame's at m_bufferStart
    std::size_t m_bufferStart = 0;
};

} // namespace platform::mci
