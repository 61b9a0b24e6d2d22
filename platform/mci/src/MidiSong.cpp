#include "MidiSong.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::mci {

using base::ByteReader;

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // 120 beats a minute

bool hasTag(std::span<const std::uint8_t> tag, const char* expected)
{
    return tag.size() == 4 && std::memcmp(tag.data(), expected, 4) == 0;
}

int channelDataBytes(std::uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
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

} // namespace

std::optional<MidiSong> MidiSong::parse(std::vector<std::uint8_t> bytes)
{
    MidiSong song;
    song.m_bytes = std::move(bytes);
    std::span<const std::uint8_t> all(song.m_bytes);
    std::span<const std::uint8_t> smf = all;
    std::size_t smfOffset = 0;
    if (all.size() >= 4 && hasTag(all.first(4), "RIFF") && !findRmidData(all, smf, smfOffset))
        return std::nullopt;
    if (!song.parseSmf(smf, smfOffset))
        return std::nullopt;
    return song;
}

bool MidiSong::parseSmf(std::span<const std::uint8_t> smf, std::size_t smfOffset)
{
    ByteReader reader(smf);
    std::span<const std::uint8_t> tag;
    std::uint32_t headerSize = 0;
    std::uint16_t format = 0, trackCount = 0, division = 0;
    if (!reader.take(4, tag) || !hasTag(tag, "MThd") || !reader.readU32be(headerSize) || headerSize < 6
        || !reader.readU16be(format) || !reader.readU16be(trackCount) || !reader.readU16be(division)
        || !reader.skip(headerSize - 6))
        return false;
    if (format > 2 || trackCount == 0 || division == 0)
        return false;
    m_format = format;

    if (division & 0x8000) {
        // SMPTE: frames a second (negative high byte) and ticks a frame.
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const std::uint32_t ticksPerFrame = division & 0xFF;
        if (ticksPerFrame == 0)
            return false;
        // 29 means 30 drop-frame, 29.97 frames a second; time stays exact
        // with 100 units a microsecond.
        std::uint32_t numerator = 0, denominator = 1;
        switch (framesPerSecond) {
        case 24: case 25: case 30: numerator = framesPerSecond; break;
        case 29: numerator = 2997; denominator = 100; break;
        default: return false;
        }
        m_smpte = true;
        m_unitsPerMicrosecond = numerator * ticksPerFrame;
        m_unitsPerTickSmpte = 1000000 * denominator;
    } else {
        m_unitsPerMicrosecond = division;
    }

    std::vector<Tempos> temposPerTrack;
    while (m_tracks.size() < trackCount && reader.remaining() >= 8) {
        std::uint32_t size = 0;
        reader.take(4, tag);
        reader.readU32be(size);
        const bool isTrack = hasTag(tag, "MTrk");
        const std::size_t start = smfOffset + reader.position();
        std::span<const std::uint8_t> body;
        if (!reader.take(size, body))
            return false;
        if (!isTrack)
            continue;  // unknown chunks are skipped by their length
        temposPerTrack.emplace_back();
        m_tracks.emplace_back();
        m_trackChunks.emplace_back(start, size);
        if (!parseTrack(body, start, m_tracks.back(), &temposPerTrack.back()))
            return false;
    }
    if (m_tracks.empty())
        return false;
    buildSections(temposPerTrack);
    return true;
}

void MidiSong::loadEvents()
{
    if (m_eventsLoaded)
        return;
    m_eventsLoaded = true;
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        const auto [offset, size] = m_trackChunks[i];
        // The chunk read cleanly before; reading it again cannot fail.
        parseTrack(std::span<const std::uint8_t>(m_bytes).subspan(offset, size), offset, m_tracks[i], nullptr);
    }
}

// Reads one track chunk: its end tick and tempo changes when `tempos` is
// given (the first reading, which checks everything), its events otherwise.
bool MidiSong::parseTrack(std::span<const std::uint8_t> chunk, std::size_t chunkOffset, MidiTrack& track, Tempos* tempos)
{
    const bool keepEvents = tempos == nullptr;
    ByteReader reader(chunk);
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!reader.atEnd()) {
        std::uint32_t delta = 0;
        if (!reader.readVarLen(delta))
            return false;
        tick += delta;
        track.endTick = tick;

        std::uint8_t status = 0;
        if (!reader.peekByte(status))
            return false;
        if (status & 0x80)
            reader.skip(1);
        else if (runningStatus == 0)
            return false;  // data byte with no status to run on
        else
            status = runningStatus;

        if (status < 0xF0) {
            runningStatus = status;
            MidiEvent event;
            event.tick = tick;
            event.status = status;
            std::uint8_t byte = 0;
            if (!reader.readByte(byte))
                return false;
            event.data1 = byte & 0x7F;
            if (channelDataBytes(status) == 2) {
                if (!reader.readByte(byte))
                    return false;
                event.data2 = byte & 0x7F;
            }
            if (keepEvents)
                track.events.push_back(event);
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            std::span<const std::uint8_t> body;
            if (!reader.readVarLen(length) || !reader.take(length, body))
                return false;
            // A continuation or escape packet (0xF7) is not sent on its own.
            if (status == 0xF0 && keepEvents) {
                MidiEvent event;
                event.tick = tick;
                event.status = 0xF0;
                event.dataOffset = static_cast<std::uint32_t>(chunkOffset + reader.position() - length);
                event.dataLength = length;
                track.events.push_back(event);
            }
        } else if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            std::span<const std::uint8_t> body;
            if (!reader.readByte(type) || !reader.readVarLen(length) || !reader.take(length, body))
                return false;
            if (type == 0x51) {
                if (length != 3)
                    return false;
                if (!keepEvents)
                    tempos->emplace_back(tick, static_cast<std::uint32_t>(body[0] << 16 | body[1] << 8 | body[2]));
            } else if (type == 0x2F) {
                break;  // End of Track: whatever follows in the chunk is not part of it
            }
        } else {
            return false;  // system common and real-time messages have no place in a file
        }
    }
    return true;
}

void MidiSong::buildSections(const std::vector<Tempos>& temposPerTrack)
{
    const std::uint32_t initial = m_smpte ? m_unitsPerTickSmpte : kDefaultTempo;
    auto makeSection = [&](std::vector<std::size_t> tracks) {
        MidiSection section { std::move(tracks), TempoMap(initial), 0 };
        std::uint64_t endTick = 0;
        for (std::size_t index : section.tracks) {
            if (!m_smpte)
                for (const auto& [tick, tempo] : temposPerTrack[index])
                    section.tempo.addChange(tick, tempo);
            endTick = std::max(endTick, m_tracks[index].endTick);
        }
        section.tempo.finish();
        section.length = section.tempo.timeAt(endTick);
        m_sections.push_back(std::move(section));
    };
    if (m_format == 2) {
        for (std::size_t i = 0; i < m_tracks.size(); ++i)
            makeSection({ i });
    } else {
        std::vector<std::size_t> all(m_tracks.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        makeSection(std::move(all));
    }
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
    return ms > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(ms);
}

std::span<const std::uint8_t> MidiSong::sysexData(const MidiEvent& event) const
{
    return std::span<const std::uint8_t>(m_bytes).subspan(event.dataOffset, event.dataLength);
}

} // namespace platform::mci
