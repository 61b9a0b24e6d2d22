// What reaches a file output: exact frame counts, resampled levels, plays
// back to back when the next starts from the previous one's notification.
#include "Fixtures.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

using platform::mci::testing::NotificationCatcher;
using platform::mci::testing::reopenSoundOutput;

namespace {

// Plays wave and MIDI files through MCI into a stereo sound file, then reads that file back and
// measures it. The fixture points the platform settings at the file; a test opens an element,
// plays it, waits for the notification and closes it, and finish() reopens the output and returns
// the samples. Successive plays land one after another in the same file, so the tests find each
// play by its frame offset at 44100 frames a second. The last tests make the output itself fail,
// at the open or during a play. The window handle is only a number for the notification catcher;
// no window is created for it.
constexpr HWND kWindow = 0x0042;

// Both channels have the same length. A rate of 0 with empty channels means that the file could
// not be opened or was not stereo.
struct Rendered {
    int rate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

Rendered readRendered(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Rendered out;
    if (file == nullptr || info.channels != 2)
        return out;
    out.rate = info.samplerate;
    std::vector<float> frames(static_cast<std::size_t>(info.frames) * 2);
    // The readf call counts frames, not samples: info.frames of them fill the buffer of twice that
    // size, left and right alternating.
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        out.left.push_back(frames[i]);
        out.right.push_back(frames[i + 1]);
    }
    return out;
}

// Averages the half-open range from..to. The caller must keep from below to, or the division is by
// zero, and to within the vector, as neither is checked. The sign survives, so a level of -0.5 is
// told from 0.5.
double mean(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += samples[i];
    return sum / static_cast<double>(to - from);
}

// Squares each sample, so a tone that swings around zero, whose mean would be near 0, still shows
// its loudness. An empty vector gives 0 instead of a division by zero.
double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class Render : public ::testing::Test {
protected:
    void SetUp() override
    {
        output = fixtures::pathInHome("rendered.wav");
        fixtures::writePlatformIni("[Sound]\noutput=file:" + output + "\n");
        // The settings must be written first, so that the output opened after this call is the
        // file.
        reopenSoundOutput();
    }

    void TearDown() override
    {
        // Puts the settings back to empty, so that a later test does not go on writing into this
        // one's file.
        fixtures::writePlatformIni("");
        reopenSoundOutput();
    }

    UINT openElement(const std::string& path)
    {
        MCI_OPEN_PARMS open {};
        open.lpstrElementName = path.c_str();
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
        return open.wDeviceID;
    }

    // Returns the code instead of checking it, because one test expects a failure here. The wait
    // takes the next notification whichever device sent it, so no earlier one may be left untaken;
    // the device check would catch a stray.
    DWORD playAndWait(UINT id, DWORD from, DWORD to)
    {
        MCI_PLAY_PARMS play { kWindow, from, to };
        EXPECT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
        const auto notification = notifications.waitNext();
        EXPECT_EQ(notification.device, id);
        return static_cast<DWORD>(notification.code);
    }

    // The output has to let go of the file before it is read back, hence the reopening first. The
    // tests close their devices before they call this.
    Rendered finish()
    {
        reopenSoundOutput();
        return readRendered(output);
    }

    std::string output;
    NotificationCatcher notifications;
};

} // namespace

TEST_F(Render, ResampledPlayHasExactlyItsFramesAndItsLevel)
{
    const std::string wave = fixtures::pathInHome("quarter.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(wave, 22050, 1, 22050 * 2, 0.25f));
    const UINT id = openElement(wave);
    EXPECT_EQ(playAndWait(id, 0, 1500), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    ASSERT_EQ(rendered.rate, 44100);
    // 1500 ms at 44100 Hz are 66150 frames, although the source supplies only 33075 at its own
    // 22050 Hz. Resampling must neither drop nor add a frame.
    EXPECT_EQ(rendered.left.size(), 1500u * 44100 / 1000);
    // The range stays clear of both ends of the play, where a resampler may ring or fade. The mono
    // source has to reach both channels at its full level.
    EXPECT_NEAR(mean(rendered.left, 1000, 60000), 0.25, 0.01);
    EXPECT_NEAR(mean(rendered.right, 1000, 60000), 0.25, 0.01);
}

TEST_F(Render, NextPlayStartedFromTheNotificationFollowsWithoutAGap)
{
    const std::string high = fixtures::pathInHome("high.wav");
    const std::string low = fixtures::pathInHome("low.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(high, 44100, 2, 22050, 0.5f));
    ASSERT_TRUE(fixtures::writeConstantWave(low, 44100, 2, 22050, -0.5f));
    const UINT first = openElement(high);
    EXPECT_EQ(playAndWait(first, 0, 500), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(first, MCI_CLOSE, 0, 0), 0u);
    const UINT second = openElement(low);
    EXPECT_EQ(playAndWait(second, 0, 500), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(second, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    ASSERT_EQ(rendered.left.size(), 44100u);
    // Each file is 22050 frames long, so the join lies between frames 22049 and 22050. A gap would
    // put silence at 22050 and an overlap would mix 0.5 with -0.5; either shows here as something
    // other than the clean change of sign.
    EXPECT_FLOAT_EQ(rendered.left[22049], 0.5f);
    EXPECT_FLOAT_EQ(rendered.left[22050], -0.5f);
    EXPECT_NEAR(mean(rendered.left, 0, 22050), 0.5, 1e-3);
    EXPECT_NEAR(mean(rendered.right, 22050, 44100), -0.5, 1e-3);
}

TEST_F(Render, ChannelsFoldIntoStereo)
{
    // Four channels at 0.5: even ones go left, odd ones right, averaged.
    const std::string wave = fixtures::pathInHome("quad.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(wave, 44100, 4, 4410, 0.5f));
    const UINT id = openElement(wave);
    EXPECT_EQ(playAndWait(id, 0, 100), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    const Rendered rendered = finish();
    ASSERT_EQ(rendered.left.size(), 4410u);
    // Two channels of 0.5 averaged give 0.5; a plain sum would give 1.0.
    EXPECT_NEAR(mean(rendered.left, 0, 4410), 0.5, 1e-3);
    EXPECT_NEAR(mean(rendered.right, 0, 4410), 0.5, 1e-3);
}

TEST_F(Render, MidiSoundsForTheWholeSongAndStopsAtTheCap)
{
    const std::string midi = fixtures::pathInHome("song.mid");
    fixtures::writeBytes(midi, fixtures::midiNote(4)); // 2 s
    const UINT id = openElement(midi);
    EXPECT_EQ(playAndWait(id, 0, 2000), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(playAndWait(id, 0, 250), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    ASSERT_EQ(rendered.left.size(), 2000u * 44100 / 1000 + 250u * 44100 / 1000);
    const std::vector<float> note(rendered.left.begin(), rendered.left.begin() + 44100);
    EXPECT_GT(rms(note), 0.001);
    // The second play starts the note afresh.
    const std::vector<float> again(rendered.left.begin() + 88200, rendered.left.end());
    EXPECT_GT(rms(again), 0.001);
}

TEST_F(Render, SilentMidiFileStaysSilentAfterALoudOneWasCut)
{
    // A held chord with reverb, cut by the cap and by a stop while it
    // sounds; then a file without a note: nothing of the chord remains.
    const std::string loud = fixtures::pathInHome("loud.mid");
    fixtures::writeBytes(loud, platform::mci::testing::manyTrackSong(64, 8));
    const std::string silent = fixtures::pathInHome("silent.mid");
    fixtures::writeBytes(silent,
        { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 5, 0x81, 0x40, 0xFF, 0x2F,
            0x00 }); // End of Track after 1 s
    const UINT first = openElement(loud);
    EXPECT_EQ(playAndWait(first, 0, 300), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(first, MCI_CLOSE, 0, 0), 0u);
    const UINT second = openElement(silent);
    EXPECT_EQ(playAndWait(second, 0, 1000), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(second, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    ASSERT_EQ(rendered.left.size(), 300u * 44100 / 1000 + 44100u);
    EXPECT_GT(rms(std::vector<float>(rendered.left.begin(), rendered.left.begin() + 13230)), 0.01);
    const std::vector<float> after(rendered.left.begin() + 13230, rendered.left.end());
    EXPECT_LT(rms(std::vector<float>(after.begin(), after.begin() + 2205)), 0.001); // -60 dBFS in its first 50 ms
    EXPECT_LT(rms(after), 0.0001);
}

TEST_F(Render, MidiPlaysNearTheLevelOfWaveFilesAndNeverClips)
{
    // A middle C alone, then 64 notes at once (which the synthesizer's
    // default gain would drive far past full scale).
    const std::string note = fixtures::pathInHome("note.mid");
    fixtures::writeBytes(note, fixtures::midiNote(4));
    const std::string crowd = fixtures::pathInHome("crowd.mid");
    fixtures::writeBytes(crowd, platform::mci::testing::manyTrackSong(64, 8));
    UINT id = openElement(note);
    EXPECT_EQ(playAndWait(id, 0, 1000), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    id = openElement(crowd);
    EXPECT_EQ(playAndWait(id, 0, 1000), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    ASSERT_EQ(rendered.left.size(), 88200u);
    const std::vector<float> alone(rendered.left.begin(), rendered.left.begin() + 44100);
    EXPECT_GT(rms(alone), 0.02); // -34 dBFS: FluidSynth's default gain gives a quarter of it
    float peak = 0;
    for (float s : rendered.left)
        peak = std::max(peak, std::fabs(s));
    for (float s : rendered.right)
        peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.892f); // -1 dBFS
    EXPECT_GT(peak, 0.5f);
}

TEST_F(Render, PlayWithWaitReturnsWhenTheSoundHasBeenPlayed)
{
    const std::string wave = fixtures::pathInHome("wait.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(wave, 44100, 1, 44100, 0.25f));
    const UINT id = openElement(wave);
    MCI_PLAY_PARMS play { kWindow, 0, 300 };
    ASSERT_EQ(
        mciSendCommand(id, MCI_PLAY, MCI_WAIT | MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)),
        0u);
    // Already over: the notification is there, and the device has stopped.
    const auto arrived = notifications.take();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].code, MCI_NOTIFY_SUCCESSFUL);
    MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_MODE, 0 };
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
    EXPECT_EQ(status.dwReturn, MCI_MODE_STOP);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(finish().left.size(), 300u * 44100 / 1000);
}

TEST_F(Render, OutputFileThatCannotBeWrittenFailsTheOpenOfAFile)
{
    const std::string wave = fixtures::pathInHome("tone.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(wave, 44100, 1, 4410, 0.25f));
    // A FIFO is refused at once: opened for writing, it would wait for a
    // reader for ever.
    const std::string fifo = fixtures::pathInHome("fifo.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = fixtures::pathInHome("folder.wav");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : { fixtures::pathInHome("no/such/dir/out.wav"), fifo, folder }) {
        fixtures::writePlatformIni("[Sound]\noutput=file:" + path + "\n");
        reopenSoundOutput();
        // A device opened by type alone plays nothing, so it opens no output.
        MCI_OPEN_PARMS byType {};
        byType.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<DWORD_PTR>(MCI_DEVTYPE_WAVEFORM_AUDIO));
        ASSERT_EQ(
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, reinterpret_cast<DWORD_PTR>(&byType)), 0u)
            << path;
        EXPECT_EQ(mciSendCommand(byType.wDeviceID, MCI_CLOSE, 0, 0), 0u);
        MCI_OPEN_PARMS open {};
        open.lpstrElementName = wave.c_str();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), MCIERR_HARDWARE)
            << path;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("the sound output file " + path + " cannot be written"),
            std::string::npos)
            << path;
    }
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Once the output can be written, the next open succeeds.
    fixtures::writePlatformIni("[Sound]\noutput=file:" + output + "\n");
    const UINT id = openElement(wave);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(Render, OutputThatFailsDuringThePlayFailsThePlay)
{
    const std::string wave = fixtures::pathInHome("long.wav");
    ASSERT_TRUE(fixtures::writeConstantWave(wave, 44100, 1, 44100, 0.25f));
    const UINT id = openElement(wave);
    // Files may grow to 64 KiB from now on: the output file fills up about
    // 370 ms into the play.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that the output can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    // At 4 bytes a frame, 65536 bytes hold about 16384 frames, or 0.37 s of the 1 s play.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DWORD first = playAndWait(id, 0, 1000);
    // The limit is lifted before the result is checked, so that a failed check cannot leave it in
    // force for later tests.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(first, MCI_NOTIFY_FAILURE);
    // The sound goes on to the null output: the next play works.
    EXPECT_EQ(playAndWait(id, 0, 10), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

namespace {

struct Cut {
    int notes;
    DWORD atMs;
};

void PrintTo(const Cut& c, std::ostream* os)
{
    *os << c.notes << " notes cut at " << c.atMs << " ms";
}

// A format 0 song of `notes` held notes on sustained instruments, with the
// sustain pedal down and reverb and chorus full: half of them start at once,
// the other half at 1,500 ms; nothing ends them before the song's end at
// 4 s.
std::vector<std::uint8_t> heldChord(int notes)
{
    constexpr std::uint8_t kPrograms[] = { 19, 48, 52, 89, 50, 16, 91, 95, 49, 53, 88, 92, 94, 20, 21 };
    constexpr std::uint8_t kChannels[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15 }; // no drums
    std::vector<std::uint8_t> events;
    for (std::size_t i = 0; i < std::size(kChannels); ++i) {
        const auto status = static_cast<std::uint8_t>(kChannels[i]);
        events.insert(events.end(), { 0, static_cast<std::uint8_t>(0xC0 | status), kPrograms[i] });
        events.insert(events.end(), { 0, static_cast<std::uint8_t>(0xB0 | status), 91, 127 });
        events.insert(events.end(), { 0, static_cast<std::uint8_t>(0xB0 | status), 93, 127 });
        events.insert(events.end(), { 0, static_cast<std::uint8_t>(0xB0 | status), 64, 127 });
    }
    auto noteOn = [&](int note) {
        const auto channel = kChannels[static_cast<std::size_t>(note) % std::size(kChannels)];
        const auto key = static_cast<std::uint8_t>(24 + (note / static_cast<int>(std::size(kChannels))) % 84);
        events.insert(events.end(), { static_cast<std::uint8_t>(0x90 | channel), key, 110 });
    };
    for (int note = 0; note < notes / 2; ++note) {
        events.push_back(0);
        noteOn(note);
    }
    events.insert(events.end(), { 0x82, 0x20 }); // 288 ticks: 1,500 ms
    noteOn(notes / 2);
    for (int note = notes / 2 + 1; note < notes; ++note) {
        events.push_back(0);
        noteOn(note);
    }
    events.insert(events.end(), { 0x83, 0x60, 0xFF, 0x2F, 0 }); // 480 ticks on: 4 s
    std::vector<std::uint8_t> song = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k' };
    for (int shift = 24; shift >= 0; shift -= 8)
        song.push_back(static_cast<std::uint8_t>(events.size() >> shift));
    song.insert(song.end(), events.begin(), events.end());
    return song;
}

class RenderAfterCut : public Render, public ::testing::WithParamInterface<Cut> {};

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

TEST_P(RenderAfterCut, NothingOfTheCutSongIsHeardInTheNextFile)
{
    const Cut cut = GetParam();
    const std::string loud = fixtures::pathInHome("chord.mid");
    fixtures::writeBytes(loud, heldChord(cut.notes));
    const std::string silent = fixtures::pathInHome("silent.mid");
    fixtures::writeBytes(silent,
        { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 5, 0x81, 0x40, 0xFF, 0x2F,
            0x00 }); // End of Track after 1 s
    const UINT first = openElement(loud);
    EXPECT_EQ(playAndWait(first, 0, cut.atMs), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(first, MCI_CLOSE, 0, 0), 0u);
    const UINT second = openElement(silent);
    EXPECT_EQ(playAndWait(second, 0, 1000), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(second, MCI_CLOSE, 0, 0), 0u);

    const Rendered rendered = finish();
    const std::size_t cutFrame = cut.atMs * 44100u / 1000;
    ASSERT_EQ(rendered.left.size(), cutFrame + 44100u);
    EXPECT_GT(
        rms(std::vector<float>(rendered.left.begin(), rendered.left.begin() + static_cast<std::ptrdiff_t>(cutFrame))),
        0.01);
    for (const std::vector<float>* channel : { &rendered.left, &rendered.right }) {
        const auto after = channel->begin() + static_cast<std::ptrdiff_t>(cutFrame);
        EXPECT_LT(rms(std::vector<float>(after, after + 2205)), 0.001); // -60 dBFS in its first 50 ms
        EXPECT_LT(rms(std::vector<float>(after, channel->end())), 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(HeldChords, RenderAfterCut, ::testing::ValuesIn([] {
    std::vector<Cut> cuts;
    for (int notes : { 16, 64, 256, 1024, 4096 })
        for (DWORD at : { 300u, 1497u, 1500u, 2000u })
            cuts.push_back({ notes, at });
    return cuts;
}()),
    [](const ::testing::TestParamInfo<Cut>& row) {
        return std::to_string(row.param.notes) + "NotesCutAt" + std::to_string(row.param.atMs) + "Ms";
    });

TEST_F(Render, ClosedSongLetsTheSamplesOfItsInstrumentsGo)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer keeps freed memory from the system";
#endif
    const std::string song = fixtures::pathInHome("chord.mid");
    fixtures::writeBytes(song, heldChord(256)); // fifteen instruments
    const UINT id = openElement(song);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // what an earlier song left has gone
    const long opened = residentKilobytes();
    EXPECT_EQ(playAndWait(id, 0, 500), MCI_NOTIFY_SUCCESSFUL);
    const long playing = residentKilobytes();
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    // Kept a moment for the next file of a run, then given back.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const long closed = residentKilobytes();
    ASSERT_GT(playing, opened);
    EXPECT_LT(closed - opened, (playing - opened) / 2)
        << "opened " << opened << " kB, playing " << playing << " kB, closed " << closed << " kB";
}
