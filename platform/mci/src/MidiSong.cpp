#include "MidiSong.h"

#include "MidiMessages.h"
#include "base/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <queue>

namespace platform::mci {

using base::ByteReader;

namespace {

constexpr std::uint32_t kDefaultTempo = 500000; // 120 beats a minute
constexpr std::uint16_t kDivisionSmpte = 0x8000;
constexpr std::uint32_t kTempoBytes = 3;
constexpr std::uint16_t kHeaderBytes = 6;
constexpr std::uint16_t kLastFormat = 2;
constexpr int kSequentialFormat = 2;

bool hasTag(std::span<const std::uint8_t> tag, const char* expected)
{
    return tag.size() == 4 && std::memcmp(tag.data(), expected, 4) == 0;
}

int channelDataBytes(std::uint8_t status)
{
    switch (midi::kindOf(status)) {
    case midi::kProgramChange:
    case midi::kChannelPressure:
        return 1;
    default:
        return 2;
    }
}

// A RIFF RMID file holds the Standard MIDI File in its "data" chunk.
bool findRmidData(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t>& smf, std::size_t& offset)
{
    ByteReader reader(bytes);
    std::span<const std::uint8_t> tag;
    std::uint32_t riffSize = 0;
    if (!reader.take(4, tag) || !reader.readU32le(riffSize) || !reader.take(4, tag) || !hasTag(tag, "RMID"))
        return false;
    while (reader.remaining() >= 8) {
        std::uint32_t size = 0;
        reader.take(4, tag);
        reader.readU32le(size);
        const bool isData = hasTag(tag, "data");
        const std::size_t start = reader.position();
        std::span<const std::uint8_t> body;
        if (!reader.take(size, body))
            return false;
        if (isData) {
            smf = body;
            offset = start;
            return true;
        }
        if (size % 2 == 1)
            reader.skip(1);
    }
    return false;
}

// The status of the next event: its own, or the running status for a data
// byte. False when there is none.
bool readStatus(ByteReader& reader, std::uint8_t runningStatus, std::uint8_t& status)
{
    if (!reader.peekByte(status))
        return false;
    if (status & midi::kStatusBit)
        return reader.skip(1);
    status = runningStatus;
    return runningStatus != 0;
}

bool readChannelEvent(ByteReader& reader, MidiEvent& event)
{
    std::uint8_t byte = 0;
    if (!reader.readByte(byte))
        return false;
    event.data1 = byte & midi::kDataMask;
    if (channelDataBytes(event.status) == 2) {
        if (!reader.readByte(byte))
            return false;
        event.data2 = byte & midi::kDataMask;
    }
    return true;
}

// Merges the runs of events that start at `bounds` (each in time order)
// into `merged`, in one pass: events of equal ticks keep the order of their
// runs. A heap holds each run's next tick; the earliest run gives all its
// events that come before the next run's, which for a song's tracks are
// mostly several at a time (chords, controllers at a note).
void mergeRuns(
    const std::vector<MidiEvent>& events, const std::vector<std::size_t>& bounds, std::vector<MidiEvent>& merged)
{
    using Head = std::pair<std::uint64_t, std::size_t>; // tick, run: ties go to the earlier run
    const auto at = [&](std::size_t index) { return events.begin() + static_cast<std::ptrdiff_t>(index); };
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<std::size_t> next(bounds.begin(), bounds.end() - 1);
    for (std::size_t run = 0; run < next.size(); ++run)
        if (next[run] < bounds[run + 1])
            heads.emplace(events[next[run]].tick, run);
    merged.reserve(events.size());
    while (!heads.empty()) {
        const std::size_t run = heads.top().second;
        heads.pop();
        const Head limit = heads.empty() ? Head { std::numeric_limits<std::uint64_t>::max(), run } : heads.top();
        const std::size_t first = next[run];
        const std::size_t end = bounds[run + 1];
        std::size_t last = first + 1;
        while (last < end && Head { events[last].tick, run } < limit)
            ++last;
        merged.insert(merged.end(), at(first), at(last));
        next[run] = last;
        if (last < end)
            heads.emplace(events[last].tick, run);
    }
}

} // namespace

base::Result<MidiSong> MidiSong::parse(std::vector<std::uint8_t> bytes)
{
    MidiSong song;
    song.m_bytes = std::move(bytes);
    std::span<const std::uint8_t> all(song.m_bytes);
    std::span<const std::uint8_t> smf = all;
    std::size_t smfOffset = 0;
    if (all.size() >= 4 && hasTag(all.first(4), "RIFF") && !findRmidData(all, smf, smfOffset))
        return base::Error("a RIFF file without MIDI data");
    if (!song.parseSmf(smf, smfOffset))
        return base::Error("not a Standard MIDI File, or a damaged one");
    return song;
}

bool MidiSong::parseSmf(std::span<const std::uint8_t> smf, std::size_t smfOffset)
{
    ByteReader reader(smf);
    std::span<const std::uint8_t> tag;
    std::uint32_t headerSize = 0;
    std::uint16_t format = 0, trackCount = 0, division = 0;
    if (!reader.take(4, tag) || !hasTag(tag, "MThd") || !reader.readU32be(headerSize) || headerSize < kHeaderBytes
        || !reader.readU16be(format) || !reader.readU16be(trackCount) || !reader.readU16be(division)
        || !reader.skip(headerSize - kHeaderBytes))
        return false;
    if (format > kLastFormat || trackCount == 0 || !readDivision(division))
        return false;
    m_format = format;

    std::vector<Track> tracks;
    std::vector<MidiEvent> events;
    events.reserve(smf.size() / 3); // an event with running status takes three bytes
    while (tracks.size() < trackCount && reader.remaining() >= 8) {
        std::uint32_t size = 0;
        reader.take(4, tag);
        reader.readU32be(size);
        const bool isTrack = hasTag(tag, "MTrk");
        const std::size_t start = smfOffset + reader.position();
        std::span<const std::uint8_t> body;
        if (!reader.take(size, body))
            return false;
        if (!isTrack)
            continue; // unknown chunks are skipped by their length
        tracks.push_back({ events.size(), {}, 0 });
        if (!readTrack(body, start, tracks.back(), events))
            return false;
    }
    if (tracks.empty())
        return false;
    buildSections(tracks, events);
    return true;
}

// Ticks a quarter note, or SMPTE frames a second (negative high byte) and
// ticks a frame.
bool MidiSong::readDivision(std::uint16_t division)
{
    if (division == 0)
        return false;
    if (!(division & kDivisionSmpte)) {
        m_unitsPerMicrosecond = division;
        return true;
    }
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const std::uint32_t ticksPerFrame = division & 0xFF;
    if (ticksPerFrame == 0)
        return false;
    // 29 means 30 drop-frame, 29.97 frames a second; time stays exact with
    // 100 units a microsecond.
    std::uint32_t numerator = 0, denominator = 1;
    switch (framesPerSecond) {
    case 24:
    case 25:
    case 30:
        numerator = static_cast<std::uint32_t>(framesPerSecond);
        break;
    case 29:
        numerator = 2997;
        denominator = 100;
        break;
    default:
        return false;
    }
    m_smpte = true;
    m_unitsPerMicrosecond = numerator * ticksPerFrame;
    m_unitsPerTickSmpte = 1000000 * denominator;
    return true;
}

// Reads one track chunk: every event checked, the channel and SysEx events
// kept with their ticks, the tempo changes noted.
bool MidiSong::readTrack(
    std::span<const std::uint8_t> chunk, std::size_t chunkOffset, Track& track, std::vector<MidiEvent>& events)
{
    ByteReader reader(chunk);
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!reader.atEnd()) {
        std::uint32_t delta = 0;
        if (!reader.readVarLen(delta))
            return false;
        tick += delta;
        track.endTick = tick;

        MidiEvent event;
        event.tick = tick;
        if (!readStatus(reader, runningStatus, event.status))
            return false; // a data byte with no status to run on
        if (event.status < midi::kSysEx) {
            runningStatus = event.status;
            if (!readChannelEvent(reader, event))
                return false;
            events.push_back(event);
        } else if (event.status == midi::kSysEx || event.status == midi::kSysExEscape) {
            std::uint32_t length = 0;
            std::span<const std::uint8_t> body;
            if (!reader.readVarLen(length) || !reader.take(length, body))
                return false;
            // A continuation or escape packet is not sent on its own.
            if (event.status == midi::kSysEx) {
                event.sysex = static_cast<std::uint32_t>(m_sysex.size());
                m_sysex.push_back({ chunkOffset + reader.position() - length, length });
                events.push_back(event);
            }
        } else if (event.status == midi::kMeta) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            std::span<const std::uint8_t> body;
            if (!reader.readByte(type) || !reader.readVarLen(length) || !reader.take(length, body))
                return false;
            if (type == midi::kMetaTempo) {
                if (length != kTempoBytes)
                    return false;
                track.tempos.emplace_back(tick, static_cast<std::uint32_t>(body[0] << 16 | body[1] << 8 | body[2]));
            } else if (type == midi::kMetaEndOfTrack) {
                break; // whatever follows in the chunk is not part of the track
            }
        } else {
            return false; // system common and real-time messages have no place in a file
        }
    }
    return true;
}

// Format 2: each track's events are a section of their own. Otherwise all
// tracks make one section, whose events are the tracks' merged.
void MidiSong::buildSections(const std::vector<Track>& tracks, const std::vector<MidiEvent>& events)
{
    const auto at = [&](std::size_t index) { return events.begin() + static_cast<std::ptrdiff_t>(index); };
    if (m_format == kSequentialFormat) {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            MidiSection section = makeSection(tracks, i, i + 1);
            const std::size_t end = i + 1 < tracks.size() ? tracks[i + 1].firstEvent : events.size();
            section.events.assign(at(tracks[i].firstEvent), at(end));
            m_sections.push_back(std::move(section));
        }
        return;
    }
    MidiSection section = makeSection(tracks, 0, tracks.size());
    std::vector<std::size_t> bounds;
    for (const Track& track : tracks)
        bounds.push_back(track.firstEvent);
    bounds.push_back(events.size());
    mergeRuns(events, bounds, section.events);
    m_sections.push_back(std::move(section));
}

// The timing of the section of tracks [first, last): its tempo map and length.
MidiSection MidiSong::makeSection(const std::vector<Track>& tracks, std::size_t first, std::size_t last) const
{
    MidiSection section { {}, TempoMap(m_smpte ? m_unitsPerTickSmpte : kDefaultTempo), 0 };
    std::uint64_t endTick = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (!m_smpte)
            for (const auto& [tick, tempo] : tracks[i].tempos)
                section.tempo.addChange(tick, tempo);
        endTick = std::max(endTick, tracks[i].endTick);
    }
    section.tempo.finish();
    section.length = section.tempo.timeAt(endTick);
    return section;
}

ScaledTime MidiSong::length() const
{
    ScaledTime total = 0;
    for (const MidiSection& section : m_sections)
        total += section.length;
    return total;
}

std::uint32_t MidiSong::lengthMilliseconds() const
{
    const ScaledTime ms = length() / (static_cast<ScaledTime>(m_unitsPerMicrosecond) * 1000);
    return ms > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                          : static_cast<std::uint32_t>(ms);
}

std::span<const std::uint8_t> MidiSong::sysexData(const MidiEvent& event) const
{
    const Span& body = m_sysex[event.sysex];
    return std::span<const std::uint8_t>(m_bytes).subspan(body.offset, body.length);
}

} // namespace platform::mci
