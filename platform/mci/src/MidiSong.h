// A Standard MIDI File (formats 0, 1 and 2, or wrapped in a RIFF RMID file)
// read into memory: the tempo map and the exact length at once, each track's
// channel and SysEx events with their ticks when it is to be played.
// Parsing never reads past the data and refuses what it cannot make sense of.
#pragma once

#include "TempoMap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::mci {

struct MidiEvent {
    std::uint64_t tick = 0;
    std::uint8_t status = 0;  // a channel message's status, or 0xF0 for SysEx
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t dataOffset = 0;  // SysEx body (after 0xF0) inside the song's bytes
    std::uint32_t dataLength = 0;
};

struct MidiTrack {
    std::vector<MidiEvent> events;
    std::uint64_t endTick = 0;  // tick of the track's last event, End of Track included
};

// What plays as one piece: every track of a format 0 or 1 song at once, or a
// single track of a format 2 song (whose tracks play one after another).
struct MidiSection {
    std::vector<std::size_t> tracks;
    TempoMap tempo;
    ScaledTime length = 0;
};

class MidiSong {
public:
    // Checks the whole file and reads its timing; tracks hold no events yet.
    static std::optional<MidiSong> parse(std::vector<std::uint8_t> bytes);
    // Reads the events of every track (once).
    void loadEvents();

    int format() const { return m_format; }
    const std::vector<MidiTrack>& tracks() const { return m_tracks; }
    const std::vector<MidiSection>& sections() const { return m_sections; }
    // Scaled time units in one microsecond.
    std::uint32_t unitsPerMicrosecond() const { return m_unitsPerMicrosecond; }
    ScaledTime length() const;
    std::uint32_t lengthMilliseconds() const;
    std::span<const std::uint8_t> sysexData(const MidiEvent& event) const;

private:
    bool parseSmf(std::span<const std::uint8_t> smf, std::size_t smfOffset);
    using Tempos = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
    bool parseTrack(std::span<const std::uint8_t> chunk, std::size_t chunkOffset, MidiTrack& track, Tempos* tempos);
    void buildSections(const std::vector<Tempos>& temposPerTrack);

    std::vector<std::uint8_t> m_bytes;
    int m_format = 0;
    bool m_smpte = false;
    std::uint32_t m_unitsPerTickSmpte = 0;
    std::uint32_t m_unitsPerMicrosecond = 1;
    std::vector<MidiTrack> m_tracks;
    std::vector<std::pair<std::size_t, std::size_t>> m_trackChunks;  // offset and size in m_bytes
    bool m_eventsLoaded = false;
    std::vector<MidiSection> m_sections;
};

} // namespace platform::mci
