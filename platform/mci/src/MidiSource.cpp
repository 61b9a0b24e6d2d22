#include "MidiSource.h"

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
    if (!m_song->sections().empty())
        m_next.assign(m_song->sections()[0].tracks.size(), 0);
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
        const MidiEvent* best = nullptr;
        for (std::size_t i = 0; i < section.tracks.size(); ++i) {
            const MidiTrack& track = m_song->tracks()[section.tracks[i]];
            if (m_next[i] == track.events.size())
                continue;
            const MidiEvent& candidate = track.events[m_next[i]];
            if (best == nullptr || candidate.tick < best->tick) {
                best = &candidate;
                m_peekTrack = i;
            }
        }
        if (best != nullptr) {
            m_peekTime = m_sectionStart + section.tempo.timeAt(best->tick);
            return best;
        }
        m_sectionStart += section.length;
        if (++m_section < sections.size())
            m_next.assign(sections[m_section].tracks.size(), 0);
    }
    return nullptr;
}

void MidiSource::advance()
{
    ++m_next[m_peekTrack];
}

void MidiSource::send(const MidiEvent& event)
{
    if (event.status == 0xF0)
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
        const std::uint8_t kind = event->status & 0xF0;
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0)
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
