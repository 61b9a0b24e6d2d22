/*
 * Plays a song by alternating between handing events to the synthesizer and rendering the frames
 * up to the next one. start() has to run before the first mixInto(), since it resets the
 * synthesizer and moves the event cursor to the start frame. mixInto() then drains the buffer,
 * calling renderAhead() whenever it is used up.
 */
#include "MidiSource.h"

#include "MidiMessages.h"

#include <algorithm>

namespace platform::mci {
namespace {

std::uint64_t msToFrame(std::uint32_t ms, int rate)
{
    return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(rate) / 1000;
}

} // namespace

MidiSource::MidiSource(std::shared_ptr<const MidiSong> song, Synth& synth, std::uint32_t fromMs, std::uint32_t toMs)
    : m_song(std::move(song))
    , m_synth(synth)
    , m_startFrame(msToFrame(fromMs, synth.rate()))
    , m_endFrame(msToFrame(toMs, synth.rate()))
    , m_frame(m_startFrame)
    , m_renderedFrame(m_startFrame)
    , m_buffer(kRenderFrames * 2)
{
}

std::uint64_t MidiSource::frameOf(ScaledTime time) const
{
    // With 480 units a microsecond, half a second is 240,000,000 units, which at 44,100 Hz gives
    // frame 22,050; fractions round down.
    return static_cast<std::uint64_t>(time * static_cast<ScaledTime>(m_synth.rate())
        / (static_cast<ScaledTime>(m_song->unitsPerMicrosecond()) * 1000000));
}

const MidiEvent* MidiSource::peek()
{
    const auto& sections = m_song->sections();
    while (m_section < sections.size()) {
        const MidiSection& section = sections[m_section];
        if (m_next < section.events.size()) {
            const MidiEvent& event = section.events[m_next];
            m_peekTime = m_sectionStart + section.tempo.timeAt(event.tick);
            return &event;
        }
        // The next section starts after this one's full length, so silence between its last event
        // and its end is kept.
        m_sectionStart += section.length;
        ++m_section;
        m_next = 0;
    }
    return nullptr;
}

void MidiSource::send(const MidiEvent& event)
{
    if (event.status == midi::kSysEx)
        m_synth.sysex(m_song->sysexData(event));
    else
        m_synth.channelMessage(event.status, event.data1, event.data2);
}

void MidiSource::start()
{
    m_synth.reset();
    while (const MidiEvent* event = peek()) {
        // An event exactly on the start frame is left for renderAhead(), so a note there still
        // sounds.
        if (frameOf(m_peekTime) >= m_startFrame)
            break;
        const std::uint8_t kind = midi::kindOf(event->status);
        if (kind != midi::kNoteOff && kind != midi::kNoteOn && kind != midi::kKeyPressure)
            send(*event);
        advance();
    }
}

void MidiSource::renderAhead()
{
    std::uint64_t until = std::min<std::uint64_t>(m_renderedFrame + kRenderFrames, m_endFrame);
    while (const MidiEvent* event = peek()) {
        const std::uint64_t at = frameOf(m_peekTime);
        // The first event still to come ends the block: rendered up to 1,000 with an event at
        // 1,500, it is 500 frames long.
        if (at > m_renderedFrame) {
            until = std::min(until, at);
            break;
        }
        send(*event);
        advance();
    }
    m_synth.render(m_buffer.data(), static_cast<std::size_t>(until - m_renderedFrame));
    m_bufferStart = 0;
    m_renderedFrame = until;
}

bool MidiSource::mixInto(float* mix, std::size_t frames)
{
    // `frames` must not exceed remainingFrames(): at m_endFrame renderAhead() adds nothing, and
    // this loop would not finish.
    while (frames > 0) {
        if (m_frame == m_renderedFrame)
            renderAhead();
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(m_renderedFrame - m_frame, frames));
        const float* rendered = m_buffer.data() + 2 * m_bufferStart;
        for (std::size_t i = 0; i < 2 * count; ++i)
            mix[i] += rendered[i];
        mix += 2 * count;
        frames -= count;
        m_frame += count;
        m_bufferStart += count;
    }
    return true;
}

} // namespace platform::mci
