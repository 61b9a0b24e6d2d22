#include "MidiSource.h"

#include "MidiMessages.h"

#include <algorithm>

namespace platform::mci {
namespace {

constexpr std::size_t kRenderFrames = 1024;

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
    , m_buffer(kRenderFrames * 2)
{
}

std::uint64_t MidiSource::frameOf(ScaledTime time) const
{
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
        if (frameOf(m_peekTime) >= m_startFrame)
            break;
        const std::uint8_t kind = midi::kindOf(event->status);
        if (kind != midi::kNoteOff && kind != midi::kNoteOn && kind != midi::kKeyPressure)
            send(*event);
        advance();
    }
}

bool MidiSource::mixInto(float* mix, std::size_t frames)
{
    const std::uint64_t end = m_frame + frames;
    while (m_frame < end) {
        std::uint64_t until = end;
        while (const MidiEvent* event = peek()) {
            const std::uint64_t at = frameOf(m_peekTime);
            if (at > m_frame) {
                until = std::min(until, at);
                break;
            }
            send(*event);
            advance();
        }
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(until - m_frame, kRenderFrames));
        m_synth.render(m_buffer.data(), count);
        for (std::size_t i = 0; i < 2 * count; ++i)
            mix[2 * (m_frame - (end - frames)) + i] += m_buffer[i];
        m_frame += count;
    }
    return true;
}

} // namespace platform::mci
