#include "MidiSong.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using platform::mci::MidiSong;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division)
{
    return {
        'M', 'T', 'h', 'd', 0, 0, 0, 6,                                                       // chunk, length 6
        0, static_cast<std::uint8_t>(format),                                                 // format
        static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks & 0xFF),     // track count
        static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division & 0xFF), // division
    };
}

Bytes track(const Bytes& events)
{
    const auto n = static_cast<std::uint32_t>(events.size());
    Bytes out = { 'M', 'T', 'r', 'k', static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
        static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n) };
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

std::uint32_t lengthOf(const Bytes& file)
{
    auto song = MidiSong::parse(file);
    EXPECT_TRUE(song);
    return song ? song->lengthMilliseconds() : 0;
}

} // namespace

TEST(MidiSong, DefaultTempoIs120BeatsAMinute)
{
    // 96 ticks a quarter; one note of 4 quarters at 500000 us a quarter = 2 s.
    const Bytes file = concat({ header(0, 1, 96),
        track({
            0x00, 0x90, 60, 100,     // note on
            0x83, 0x00, 0x80, 60, 0, // +384 ticks: note off
            0x00, 0xFF, 0x2F, 0x00,  // End of Track
        }) });
    EXPECT_EQ(lengthOf(file), 2000u);
}

TEST(MidiSong, LengthFollowsTempoChangesAndEndOfTrack)
{
    // Format 1, 480 ticks a quarter. Track 0 holds the tempo map: 1 quarter
    // at 120 bpm (500 ms), then 60 bpm (1000000 us) for 2 quarters (2000 ms),
    // then 240 bpm (250000 us) from tick 1440. Track 1's note stops long
    // before its End of Track, which is what counts.
    const Bytes file = concat({ header(1, 2, 480),
        track({
            0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // tempo 500000
            0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // +480: tempo 1000000
            0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // +960: tempo 250000
            0x00, 0xFF, 0x2F, 0x00,                         // End of Track at 1440
        }),
        track({
            0x00, 0xC0, 0x05,             // program change
            0x00, 0x90, 64, 90,           // note on
            0x60, 64, 0,                  // +96, running status: note on velocity 0
            0x8F, 0x00, 0xFF, 0x2F, 0x00, // +1920: End of Track at tick 2016
        }) });
    // Track 1 ends at tick 96 + 1920 = 2016: 1440 ticks into the tempo map
    // (2500 ms) plus 576 ticks at 250000 us = 300 ms: 2800 ms. Track 0 ends
    // at 1440 (2500 ms). The longer one counts.
    EXPECT_EQ(lengthOf(file), 2800u);
}

TEST(MidiSong, ChangesOfTempoInAnyTrackApplyToAll)
{
    // Format 1, 100 ticks a quarter; the tempo change lives in track 1 at
    // tick 100 (after 500 ms): 2000000 us a quarter. Track 0 ends at 300:
    // 500 + 2 * 2000 = 4500 ms.
    const Bytes file = concat({ header(1, 2, 100), track({ 0x82, 0x2C, 0xFF, 0x2F, 0x00 }), // +300: End of Track
        track({ 0x64, 0xFF, 0x51, 0x03, 0x1E, 0x84, 0x80, 0x00, 0xFF, 0x2F, 0x00 }) });
    EXPECT_EQ(lengthOf(file), 4500u);
}

TEST(MidiSong, Format2TracksPlayOneAfterAnother)
{
    // Two patterns of 1 s each (192 ticks at the default tempo, 96 a quarter);
    // the second sets its own tempo: 250000 us, so its 192 ticks last 500 ms.
    const Bytes file = concat({ header(2, 2, 96), track({ 0x81, 0x40, 0xFF, 0x2F, 0x00 }),
        track({ 0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x81, 0x40, 0xFF, 0x2F, 0x00 }) });
    EXPECT_EQ(lengthOf(file), 1500u);
}

TEST(MidiSong, SmpteDivisionCountsFramesAndTicks)
{
    struct Case {
        std::uint8_t framesPerSecond; // negated in the header
        std::uint8_t ticksPerFrame;
        std::uint8_t delta[3]; // variable-length quantity
        std::uint32_t expectedMs;
    };
    const Case cases[] = {
        { 25, 40, { 0x87, 0x68, 0 }, 1000 },  // 1000 ticks at 1000 a second
        { 24, 10, { 0x81, 0x70, 0 }, 1000 },  // 240 ticks at 240 a second
        { 30, 2, { 0x3C, 0, 0 }, 1000 },      // 60 ticks at 60 a second
        { 29, 100, { 0x97, 0x35, 0 }, 1000 }, // 2997 ticks at 2997 a second (29.97 fps)
    };
    for (const Case& c : cases) {
        const std::uint16_t division = static_cast<std::uint16_t>((0x100 - c.framesPerSecond) << 8 | c.ticksPerFrame);
        Bytes events(c.delta, c.delta + (c.delta[1] == 0 ? 1 : 2));
        events.insert(events.end(), { 0xFF, 0x2F, 0x00 });
        EXPECT_EQ(lengthOf(concat({ header(0, 1, division), track(events) })), c.expectedMs) << int(c.framesPerSecond);
    }
}

TEST(MidiSong, ReadsSysExMetaEventsAndSkipsUnknownChunks)
{
    const Bytes file = concat(
        { header(0, 1, 96), { 'X', 'F', 'I', 'H', 0, 0, 0, 2, 0xAA, 0xBB }, // unknown chunk, skipped by its length
            track({
                0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, // GM System On
                0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g',     // track name
                0x00, 0xF7, 0x01, 0xF7,                         // escape packet, not sent
                0x60, 0xFF, 0x2F, 0x00,                         // +96: End of Track (500 ms)
            }) });
    auto song = MidiSong::parse(file);
    ASSERT_TRUE(song);
    ASSERT_EQ(song->sections().size(), 1u);
    ASSERT_EQ(song->sections()[0].events.size(), 1u);
    const auto sysex = song->sysexData(song->sections()[0].events[0]);
    EXPECT_EQ(Bytes(sysex.begin(), sysex.end()), (Bytes { 0x7E, 0x7F, 0x09, 0x01, 0xF7 }));
    EXPECT_EQ(song->lengthMilliseconds(), 500u);
}

TEST(MidiSong, RunningStatusCarriesTheLastChannelStatus)
{
    const Bytes file = concat({ header(0, 1, 96),
        track({
            0x00,
            0x91,
            60,
            100, // note on, channel 2
            0x00,
            62,
            100, // running status
            0x00,
            0xFF,
            0x01,
            0x01,
            'x', // a meta event in between
            0x10,
            60,
            0, // running status still
            0x00,
            0xFF,
            0x2F,
            0x00,
        }) });
    auto song = MidiSong::parse(file);
    ASSERT_TRUE(song);
    const auto& events = song->sections()[0].events;
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events)
        EXPECT_EQ(event.status, 0x91);
    EXPECT_EQ(events[1].data1, 62);
    EXPECT_EQ(events[2].tick, 16u);
}

namespace {

// The merged list as (tick, key) pairs; each note's key names it.
std::vector<std::pair<std::uint64_t, int>> mergedOrder(const MidiSong& song)
{
    std::vector<std::pair<std::uint64_t, int>> order;
    for (const auto& event : song.sections()[0].events)
        order.emplace_back(event.tick, event.data1);
    return order;
}

} // namespace

TEST(MidiSong, MergesTheTracksInTimeOrderWithTiesInTrackOrderThenFileOrder)
{
    using Order = std::vector<std::pair<std::uint64_t, int>>;
    struct Case {
        const char* name;
        std::vector<Bytes> tracks; // format 1
        Order expected;
    };
    const Bytes end = { 0x00, 0xFF, 0x2F, 0x00 }; // End of Track
    const Case cases[] = {
        { "three tracks, tick 10 in each",
            { concat({ { 0x00, 0x90, 1, 1, 0x0A, 2, 1, 0x0A, 3, 1 }, end }), // ticks 0, 10, 20
                concat({ { 0x05, 0x91, 4, 1, 0x05, 5, 1 }, end }),           // ticks 5, 10
                concat({ { 0x0A, 0x92, 6, 1 }, end }) },                     // tick 10
            { { 0, 1 }, { 5, 4 }, { 10, 2 }, { 10, 5 }, { 10, 6 }, { 20, 3 } } },
        { "chords: a track's notes of one tick stay together, in file order",
            { concat({ { 0x0A, 0x90, 1, 1, 0x00, 2, 1, 0x00, 3, 1 }, end }),     // ticks 10, 10, 10
                concat({ { 0x00, 0x91, 4, 1, 0x0A, 5, 1, 0x00, 6, 1 }, end }) }, // ticks 0, 10, 10
            { { 0, 4 }, { 10, 1 }, { 10, 2 }, { 10, 3 }, { 10, 5 }, { 10, 6 } } },
        { "a later track's tie comes after an earlier track's, whichever started first",
            { concat({ { 0x14, 0x90, 1, 1, 0x00, 2, 1 }, end }),               // ticks 20, 20
                concat({ { 0x00, 0x91, 3, 1, 0x14, 4, 1, 0x00, 5, 1 }, end }), // ticks 0, 20, 20
                concat({ { 0x14, 0x92, 6, 1, 0x01, 7, 1 }, end }) },           // ticks 20, 21
            { { 0, 3 }, { 20, 1 }, { 20, 2 }, { 20, 4 }, { 20, 5 }, { 20, 6 }, { 21, 7 } } },
        { "tracks without channel events between",
            { concat({ { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }, end }), // tempo only
                concat({ { 0x05, 0x90, 1, 1, 0x00, 2, 1 }, end }), end,
                concat({ { 0x00, 0x91, 3, 1, 0x05, 4, 1 }, end }) },
            { { 0, 3 }, { 5, 1 }, { 5, 2 }, { 5, 4 } } },
    };
    for (const Case& c : cases) {
        Bytes file = header(1, static_cast<std::uint16_t>(c.tracks.size()), 96);
        for (const Bytes& events : c.tracks)
            file = concat({ file, track(events) });
        auto song = MidiSong::parse(file);
        ASSERT_TRUE(song) << c.name;
        ASSERT_EQ(song->sections().size(), 1u) << c.name;
        EXPECT_EQ(mergedOrder(song.value()), c.expected) << c.name;
    }
}

TEST(MidiSong, MergesHundredsOfTracks)
{
    // 300 tracks; track t sounds at tick 300 - t, so the first notes come in
    // reverse track order, and all tracks again at tick 1000, in track order.
    // A note's key and velocity name its track.
    constexpr int kTracks = 300;
    Bytes file = header(1, kTracks, 96);
    for (int t = 0; t < kTracks; ++t) {
        const auto key = static_cast<std::uint8_t>(t & 0x7F);
        const auto velocity = static_cast<std::uint8_t>(1 + (t >> 7));
        const int first = kTracks - t;
        const int second = 1000 - first;
        file = concat({ file,
            track({ static_cast<std::uint8_t>(0x80 | first >> 7), static_cast<std::uint8_t>(first & 0x7F), 0x90, key,
                velocity, static_cast<std::uint8_t>(0x80 | second >> 7), static_cast<std::uint8_t>(second & 0x7F), key,
                velocity, 0x00, 0xFF, 0x2F, 0x00 }) });
    }
    auto song = MidiSong::parse(file);
    ASSERT_TRUE(song);
    const auto& events = song->sections()[0].events;
    ASSERT_EQ(events.size(), 2u * kTracks);
    const auto trackOf = [](const platform::mci::MidiEvent& event) { return event.data1 | (event.data2 - 1) << 7; };
    for (int i = 0; i < kTracks; ++i) {
        EXPECT_EQ(events[i].tick, static_cast<std::uint64_t>(i + 1));
        EXPECT_EQ(trackOf(events[i]), kTracks - 1 - i);
        EXPECT_EQ(events[kTracks + i].tick, 1000u);
        EXPECT_EQ(trackOf(events[kTracks + i]), i);
    }
}

TEST(MidiSong, Format2KeepsEachTracksEventsInItsOwnSection)
{
    const Bytes file = concat({ header(2, 2, 96), track({ 0x00, 0x90, 1, 1, 0x60, 0xFF, 0x2F, 0x00 }),
        track({ 0x00, 0x90, 2, 1, 0x00, 0x90, 3, 1, 0x60, 0xFF, 0x2F, 0x00 }) });
    auto song = MidiSong::parse(file);
    ASSERT_TRUE(song);
    ASSERT_EQ(song->sections().size(), 2u);
    EXPECT_EQ(song->sections()[0].events.size(), 1u);
    ASSERT_EQ(song->sections()[1].events.size(), 2u);
    EXPECT_EQ(song->sections()[1].events[1].data1, 3);
}

TEST(MidiSong, ReadsRiffRmidFiles)
{
    const Bytes smf = concat({ header(0, 1, 96), track({ 0x83, 0x00, 0xFF, 0x2F, 0x00 }) }); // 2 s
    const auto n = static_cast<std::uint8_t>(smf.size());
    const Bytes file
        = concat({ { 'R', 'I', 'F', 'F', static_cast<std::uint8_t>(n + 4 + 8 + 14), 0, 0, 0, 'R', 'M', 'I', 'D' },
            { 'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 0, 0 }, // odd length, padded
            { 'd', 'a', 't', 'a', n, 0, 0, 0 }, smf });
    EXPECT_EQ(lengthOf(file), 2000u);
}

TEST(MidiSong, RefusesDamagedFiles)
{
    const Bytes good = concat({ header(0, 1, 96), track({ 0x00, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00 }) });
    ASSERT_TRUE(MidiSong::parse(good));
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        { "empty", {} },
        { "not a MIDI file", { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E' } },
        { "header cut short", Bytes(good.begin(), good.begin() + 10) },
        { "track longer than the file", Bytes(good.begin(), good.end() - 1) },
        { "no track", header(0, 1, 96) },
        { "format 3", concat({ header(3, 1, 96), track({ 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "division 0", concat({ header(0, 1, 0), track({ 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "SMPTE 23 frames", concat({ header(0, 1, 0xE928), track({ 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "delta of five bytes",
            concat({ header(0, 1, 96), track({ 0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00 }) }) },
        { "data byte with no status", concat({ header(0, 1, 96), track({ 0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "tempo of two bytes",
            concat({ header(0, 1, 96), track({ 0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "note cut short", concat({ header(0, 1, 96), track({ 0x00, 0x90, 60 }) }) },
        { "SysEx longer than the track", concat({ header(0, 1, 96), track({ 0x00, 0xF0, 0x7F, 0x01 }) }) },
        { "system common message",
            concat({ header(0, 1, 96), track({ 0x00, 0xF2, 0x00, 0x00, 0x00, 0xFF, 0x2F, 0x00 }) }) },
        { "RMID without data", { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D' } },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(MidiSong::parse(c.file)) << c.name;
}

TEST(MidiSong, SysExThatClaimsMoreThanTheFileIsRefusedWithoutAllocating)
{
    // A declared SysEx length of 256 MiB in a file of a few dozen bytes.
    const Bytes file = concat({ header(0, 1, 96), track({ 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02 }) });
    EXPECT_FALSE(MidiSong::parse(file));
}
