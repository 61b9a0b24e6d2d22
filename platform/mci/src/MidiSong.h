// A Standard MIDI File (formats 0, 1 and 2, or wrapped in a RIFF RMID file)
// read into memory in one pass: the tempo map, the exact length, and the
// channel and SysEx events of what plays as one piece merged into a single
// list in time order, so that playing costs the same for one track or
// 65,535. Parsing never reads past the data and refuses what it cannot make
// sense of.
#pragma once

#include "TempoMap.h"
#include "base/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::mci {

struct MidiEvent {
    std::uint64_t tick = 0;
    std::uint8_t status = 0; // a channel message's status, or midi::kSysEx
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t sysex = 0; // for SysEx: its body's place in the song's list
};

// What plays as one piece: every track of a format 0 or 1 song at once, or a
// single track of a format 2 song (whose tracks play one after another).
struct MidiSection {
    // In time order; events of equal ticks in track order, then file order.
    std::vector<MidiEvent> events;
    TempoMap tempo;
    ScaledTime length = 0;
};

class MidiSong {
public:
    // Fails (with a text and code 0) for what is not a MIDI file or is damaged.
    static base::Result<MidiSong> parse(std::vector<std::uint8_t> bytes);

    int format() const { return m_format; }
    const std::vector<MidiSection>& sections() const { return m_sections; }
    // Scaled time units in one microsecond.
    std::uint32_t unitsPerMicrosecond() const { return m_unitsPerMicrosecond; }
    ScaledTime length() const;
    std::uint32_t lengthMilliseconds() const;
    // The body of a SysEx event (status midi::kSysEx).
    std::span<const std::uint8_t> sysexData(const MidiEvent& event) const;

private:
    // One track chunk as read: where its events start in the list of all
    // tracks' events, its tempo changes and last tick.
    struct Track {
        std::size_t firstEvent = 0;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;
        std::uint64_t endTick = 0; // End of Track included
    };

    // Where a SysEx body (after 0xF0) lies in m_bytes.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    bool parseSmf(std::span<const std::uint8_t> smf, std::size_t smfOffset);
    bool readDivision(std::uint16_t division);
    bool readTrack(
        std::span<const std::uint8_t> chunk, std::size_t chunkOffset, Track& track, std::vector<MidiEvent>& events);
    void buildSections(const std::vector<Track>& tracks, const std::vector<MidiEvent>& events);
    MidiSection makeSection(const std::vector<Track>& tracks, std::size_t first, std::size_t last) const;

    std::vector<std::uint8_t> m_bytes;
    int m_format = 0;
    bool m_smpte = false;
    std::uint32_t m_unitsPerTickSmpte = 0;
    std::uint32_t m_unitsPerMicrosecond = 1;
    std::vector<MidiSection> m_sections;
    std::vector<Span> m_sysex;
};

} // namespace platform::mci
