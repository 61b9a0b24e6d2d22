// The sequencer's source on its own, pulled as the mixer pulls it.
#include "MidiSong.h"
#include "MidiSource.h"
#include "SoundSettings.h"
#include "Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using platform::mci::MidiSong;
using platform::mci::MidiSource;
using platform::mci::Synth;

namespace {

constexpr int kRate = 44100;

// Format 0, 96 ticks a quarter at 120 bpm: eight short notes, each starting
// 37 ticks after the last one ended, so that no event falls on a block edge.
std::vector<std::uint8_t> staggeredNotes()
{
    std::vector<std::uint8_t> track = { 0x00, 0xC0, 0x00 };
    for (std::uint8_t key = 60; key < 68; ++key)
        track.insert(track.end(), { 37, 0x90, key, 100, 20, 0x80, key, 0 });
    track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    std::vector<std::uint8_t> file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
        static_cast<std::uint8_t>(track.size()) };
    const std::size_t header = file.size();
    file.resize(header + track.size());
    std::copy(track.begin(), track.end(), file.begin() + static_cast<std::ptrdiff_t>(header));
    return file;
}

// The whole range rendered by a source that is asked for periods of the
// given lengths in turn, on a synthesizer of its own: FluidSynth starts an
// event on the first of its 64-frame blocks that it renders after the
// event, so a synthesizer that played before can start them later.
std::vector<float> renderInPeriods(
    const std::shared_ptr<const MidiSong>& song, std::uint32_t toMs, const std::vector<std::size_t>& periods)
{
    Synth synth;
    EXPECT_TRUE(synth.load(platform::mci::soundFontSetting(), kRate));
    MidiSource source(song, synth, 0, toMs);
    source.start();
    std::vector<float> out(2 * source.remainingFrames(), 0.0f);
    std::size_t at = 0;
    for (std::size_t next = 0; source.remainingFrames() > 0; ++next) {
        const auto frames = static_cast<std::size_t>(
            std::min<std::uint64_t>(periods[next % periods.size()], source.remainingFrames()));
        EXPECT_TRUE(source.mixInto(out.data() + 2 * at, frames));
        at += frames;
    }
    return out;
}

} // namespace

TEST(MidiSource, RendersTheSameWhateverPeriodsTheMixerTakes)
{
    auto parsed = MidiSong::parse(staggeredNotes());
    ASSERT_TRUE(parsed);
    const auto song = std::make_shared<const MidiSong>(std::move(parsed).value());
    constexpr std::uint32_t kToMs = 2500; // the song is 2,375 ms

    const auto whole = renderInPeriods(song, kToMs, { 1 << 20 });
    const auto sliced
        = renderInPeriods(song, kToMs, { 1, 37, 512, MidiSource::kRenderFrames - 1, MidiSource::kRenderFrames + 3 });
    ASSERT_EQ(whole.size(), 2u * kToMs * kRate / 1000);
    ASSERT_EQ(sliced.size(), whole.size());
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 0.05f);
    float largest = 0.0f;
    for (std::size_t i = 0; i < whole.size(); ++i)
        largest = std::max(largest, std::fabs(whole[i] - sliced[i]));
    EXPECT_EQ(largest, 0.0f);
}
