// Command sequences through mciSendCommand on a clock the test advances,
// with the notifications they post.
#include "ElementFile.h"
#include "Synth.h"
#include "Fixtures.h"
#include "dos/testing/TempDrives.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::mci::testing::ManualClock;
using platform::mci::testing::MciRecorder;
using platform::mci::testing::Notification;
using platform::mci::testing::NotificationCatcher;

namespace {

using fixtures::openType;

// An arbitrary handle; what matters is that it comes back unchanged in each notification a play
// posts. Tests that need to tell a second receiver apart use 0x4321.
constexpr HWND kWindow = 0x1234;

// The flags name only an element, so the device is chosen from the file's extension. The id is
// copied out whatever the result, so a caller has to look at the returned error before using it.
DWORD openElement(const std::string& path, UINT& id)
{
    MCI_OPEN_PARMS open {};
    open.lpstrDeviceType = "";
    open.lpstrElementName = path.c_str();
    open.lpstrAlias = "";
    const DWORD error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    id = open.wDeviceID;
    return error;
}

// Sends a play whose bounds are in the device's current time format, milliseconds after
// openForPlay. The default flags ask for a notification; flags without MCI_NOTIFY still carry
// kWindow in the record but do not ask for one.
DWORD play(UINT id, DWORD from, DWORD to, DWORD flags = MCI_NOTIFY | MCI_FROM | MCI_TO)
{
    // This record is gone when the function returns, while the play goes on. Whatever the player
    // needs later, the callback above all, has to be taken from it before mciSendCommand returns.
    MCI_PLAY_PARMS parms { kWindow, from, to };
    return mciSendCommand(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&parms));
}

// Reads one status item. The value is overwritten on an error too, with whatever the zeroed record
// then holds, so it means something only when the result is 0.
DWORD status(UINT id, DWORD item, DWORD& value)
{
    MCI_STATUS_PARMS parms {};
    parms.dwItem = item;
    const DWORD error = mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms));
    value = parms.dwReturn;
    return error;
}

// Changes the unit in which later lengths, positions and play bounds of this device are expressed.
DWORD setFormat(UINT id, DWORD format)
{
    MCI_SET_PARMS parms {};
    parms.dwTimeFormat = format;
    return mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&parms));
}

// With the default MCI_WAIT the stop is complete on return, so a test can look at the
// notifications without advancing the clock.
DWORD stop(UINT id, DWORD flags = MCI_WAIT)
{
    MCI_GENERIC_PARMS parms { 0 };
    return mciSendCommand(id, MCI_STOP, flags, reinterpret_cast<DWORD_PTR>(&parms));
}

class MciCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        wave90s = fixtures::pathInHome("ninety.wav");
        ASSERT_TRUE(fixtures::writeWave(wave90s, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000 * 90));
        midi = fixtures::pathInHome("note.mid");
        fixtures::writeBytes(midi, fixtures::midiNote(8)); // 8 quarters at 120 bpm: 4 s
    }

    // Opens the file, sets milliseconds and reads its length, as a player does.
    UINT openForPlay(const std::string& path, DWORD& length)
    {
        // The checks here are EXPECT because ASSERT can only be used in a function returning void.
        // After a failed open the later commands therefore still run, and fail in their turn.
        UINT id = 0;
        EXPECT_EQ(openElement(path, id), 0u);
        // The format is set before the length is read, so that the length comes back in
        // milliseconds and can be handed straight to play() as its end.
        EXPECT_EQ(setFormat(id, MCI_FORMAT_MILLISECONDS), 0u);
        EXPECT_EQ(status(id, MCI_STATUS_LENGTH, length), 0u);
        return id;
    }

    ManualClock clock;
    // take() hands over what has been posted since the last take() and leaves nothing behind.
    // Comparing its result with a whole vector therefore checks the number and order of
    // notifications as well as their content.
    NotificationCatcher notifications;
    std::string wave90s;
    std::string midi;
};

} // namespace

// A play with an end before the file's end must stop there: 10 of 90 seconds.
TEST_F(MciCommands, PlayCappedAtTenSecondsNotifiesAfterExactlyTenSeconds)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    EXPECT_EQ(length, 90000u);
    ASSERT_EQ(play(id, 0, 10000), 0u);
    DWORD mode = 0;
    EXPECT_EQ(status(id, MCI_STATUS_MODE, mode), 0u);
    EXPECT_EQ(mode, MCI_MODE_PLAY);

    // One millisecond short of the end: no notification may be out yet, and the device still
    // reports a position inside the play.
    clock.advance(9999);
    EXPECT_TRUE(notifications.take().empty());
    DWORD position = 0;
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, position), 0u);
    // A position read during a play may be up to 15 ms off the clock. Once the play has finished,
    // the position below must be the end exactly.
    EXPECT_NEAR(static_cast<double>(position), 9999, 15);

    clock.advance(1);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));
    EXPECT_EQ(status(id, MCI_STATUS_MODE, mode), 0u);
    EXPECT_EQ(mode, MCI_MODE_STOP);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, position), 0u);
    EXPECT_EQ(position, 10000u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// The MIDI counterpart of the capped wave play: 8 quarters of 500 ms make 4000 ms, and the end
// given is the file's own length. The notification must come with the last millisecond and not
// before it.
TEST_F(MciCommands, WholeMidiFilePlaysForItsLength)
{
    DWORD length = 0;
    const UINT id = openForPlay(midi, length);
    EXPECT_EQ(length, 4000u);
    ASSERT_EQ(play(id, 0, length), 0u);
    clock.advance(3999);
    EXPECT_TRUE(notifications.take().empty());
    clock.advance(1);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, StopWithWaitHasTheAbortedNotificationQueued)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, length), 0u);
    clock.advance(500);
    ASSERT_EQ(stop(id), 0u);
    // The clock does not move between the stop and this line, so the notification must have been
    // posted by the time the stop returned.
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_ABORTED, id } }));
    // Nothing more comes, however long the clock runs.
    clock.advance(100000);
    EXPECT_TRUE(notifications.take().empty());
    // A stop keeps the position where the play was interrupted, about 500 ms. It neither rewinds
    // nor follows the 100 seconds that have passed on the clock since.
    DWORD position = 0;
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, position), 0u);
    EXPECT_NEAR(static_cast<double>(position), 500, 15);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// Closing needs no stop first: it ends the running play itself and posts its aborted notification,
// which still carries the id just closed.
TEST_F(MciCommands, CloseDuringAPlayAbortsItAndFreesTheId)
{
    DWORD length = 0;
    const UINT id = openForPlay(midi, length);
    ASSERT_EQ(play(id, 0, length), 0u);
    clock.advance(100);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_ABORTED, id } }));
    DWORD value = 0;
    // The id is dead as soon as the close returns, for a query as much as for a second close.
    EXPECT_EQ(status(id, MCI_STATUS_MODE, value), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MciCommands, ANewPlayWithNotifySupersedesThePendingOne)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, 5000), 0u);
    clock.advance(100);
    // The first play would have run to 5000. Its notification is settled as superseded when the
    // second play starts, not when its own end would have come.
    ASSERT_EQ(play(id, 1000, 2000), 0u);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUPERSEDED, id } }));
    // The second play runs from 1000 to 2000, so it ends 1000 ms after its start. A single success
    // is expected, for this play alone.
    clock.advance(1000);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));

    // A play without notify takes the place of one with notify: aborted.
    ASSERT_EQ(play(id, 0, 5000), 0u);
    // What the replaced play is told depends on the new command: superseded if that one asks for a
    // notification, aborted if it does not.
    ASSERT_EQ(play(id, 0, 5000, MCI_FROM | MCI_TO), 0u);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_ABORTED, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    // The play cut off by this close had asked for no notification, so the close posts none.
    EXPECT_TRUE(notifications.take().empty());
}

TEST_F(MciCommands, FileCutShortDuringThePlayFails)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    // The file loses everything after its first second once it is open.
    ASSERT_EQ(truncate(wave90s.c_str(), 44 + 8000 * 2), 0);
    // The play is accepted with the length read before the cut, since the loss shows only when the
    // data is needed. It is reported through the notification, not through the result of this
    // command.
    ASSERT_EQ(play(id, 0, length), 0u);
    // Two seconds carry the play past the single second of sound left in the file.
    clock.advance(2000);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_FAILURE, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, FileCutShortWhileItPlaysFailsWhenThePlayReachesTheCut)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, length), 0u);
    clock.advance(10000);
    // Ten seconds in, the file loses all but its first twenty.
    ASSERT_EQ(truncate(wave90s.c_str(), 44 + 8000 * 2 * 20), 0);
    // The clock is now at 15 seconds, past the moment of the cut but before the 20 seconds still
    // in the file, so the play must go on undisturbed.
    clock.advance(5000);
    EXPECT_TRUE(notifications.take().empty());
    // At 25 seconds the play has passed the 20 second mark and run out of data. This must be a
    // failure and not a success, because the requested end was 90 seconds.
    clock.advance(10000);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_FAILURE, id } }));
    // The device is usable again: a play within what is left succeeds.
    ASSERT_EQ(play(id, 0, 1000), 0u);
    // Half a second more than the play needs; this step checks that it succeeds, not the exact
    // moment.
    clock.advance(1500);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, FileDeletedWhileItPlaysPlaysToItsEnd)
{
    // The open file stays readable until it is closed, as on any Linux program.
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, 30000), 0u);
    clock.advance(10000);
    ASSERT_EQ(unlink(wave90s.c_str()), 0);
    // Brings the clock to 31 seconds, one past the end of the play. The last 20 seconds of sound
    // are played after the name is gone.
    clock.advance(21000);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    // Opened again, it is gone.
    UINT again = 0;
    EXPECT_EQ(openElement(wave90s, again), static_cast<DWORD>(MCIERR_FILE_NOT_FOUND));
}

// Two devices run on one clock, and each must end by its own bounds. Advancing in two steps, to
// 1000 and then to 1500, shows that the first end neither ends nor delays the other play.
TEST_F(MciCommands, TwoPlaysAtOnceMixAndEndEachOnTime)
{
    DWORD waveLength = 0, midiLength = 0;
    const UINT wave = openForPlay(wave90s, waveLength);
    const UINT seq = openForPlay(midi, midiLength);
    ASSERT_EQ(play(wave, 0, 1000), 0u);
    ASSERT_EQ(play(seq, 0, 1500), 0u);
    clock.advance(1000);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, wave } }));
    clock.advance(500);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, seq } }));
    EXPECT_EQ(mciSendCommand(wave, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(mciSendCommand(seq, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, FileOfTheMostTracksPlaysAndStopsLikeAnyOther)
{
    // 65,535 tracks of 40 notes (16 MB), 65,535 notes sounding at once:
    // each event costs the same as in a one-track file.
    const std::string many = fixtures::pathInHome("many.mid");
    fixtures::writeBytes(many, platform::mci::testing::manyTrackSong(65535, 40));
    DWORD length = 0;
    const UINT id = openForPlay(many, length);
    EXPECT_EQ(length, 494u + 40 * 250u); // the last track starts at tick 95 (494.8 ms); then 40 eighths
    ASSERT_EQ(play(id, 0, length), 0u);
    clock.advance(1500);
    EXPECT_TRUE(notifications.take().empty());
    ASSERT_EQ(stop(id), 0u);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_ABORTED, id } }));
    ASSERT_EQ(play(id, length - 200, length), 0u);
    clock.advance(200);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUCCESSFUL, id } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// A device opened by type alone has an id and answers general queries such as readiness, but has
// no file. Commands that need one, such as a play or a length query, are refused as not
// applicable.
TEST_F(MciCommands, DeviceOpenedByTypeKeepsItsIdAndPlaysNothing)
{
    UINT first = 0, second = 0;
    ASSERT_EQ(openType(MCI_DEVTYPE_WAVEFORM_AUDIO, first), 0u);
    ASSERT_EQ(openType(MCI_DEVTYPE_SEQUENCER, second), 0u);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    DWORD value = 0;
    EXPECT_EQ(status(first, MCI_STATUS_READY, value), 0u);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    EXPECT_EQ(play(first, 0, 0), MCIERR_NONAPPLICABLE_FUNCTION);
    EXPECT_EQ(status(first, MCI_STATUS_LENGTH, value), MCIERR_NONAPPLICABLE_FUNCTION);
    // An element opens beside it, on a new ID; a closed ID is given again.
    UINT element = 0;
    ASSERT_EQ(openElement(wave90s, element), 0u);
    EXPECT_NE(element, first);
    EXPECT_NE(element, second);
    EXPECT_EQ(mciSendCommand(first, MCI_CLOSE, 0, 0), 0u);
    UINT again = 0;
    ASSERT_EQ(openType(MCI_DEVTYPE_WAVEFORM_AUDIO, again), 0u);
    // The other two devices are still open, so the only id given up so far is the one that must
    // come back.
    EXPECT_EQ(again, first);
    for (UINT id : { again, second, element })
        EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, ExtensionTableChoosesTheDevice)
{
    // A wave file named .mid goes to the sequencer, which cannot read it.
    const std::string disguised = fixtures::pathInHome("wave.mid");
    ASSERT_TRUE(fixtures::writeWave(disguised, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800));
    UINT id = 0;
    EXPECT_EQ(openElement(disguised, id), MCIERR_INVALID_FILE);

    // Extensions are matched without regard to case: .WAV finds the same device as .wav.
    const std::string upper = fixtures::pathInHome("UPPER.WAV");
    ASSERT_TRUE(fixtures::writeWave(upper, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800));
    ASSERT_EQ(openElement(upper, id), 0u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    const std::string snd = fixtures::pathInHome("sound.snd");
    ASSERT_TRUE(fixtures::writeWave(snd, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800));
    // The content is a valid wave file, yet the open is refused: without an entry for the
    // extension there is no device to give the file to.
    EXPECT_EQ(openElement(snd, id), MCIERR_EXTENSION_NOT_FOUND);
    // The new entry must take effect in the running process: the file refused just before opens on
    // the next attempt.
    fixtures::writePlatformIni("[mci extensions]\nsnd=waveaudio\n");
    ASSERT_EQ(openElement(snd, id), 0u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    fixtures::writePlatformIni("");
}

// Naming the type replaces the lookup by extension, so a file without one can be opened. The mixed
// case of the name shows that type names are matched without regard to case.
TEST_F(MciCommands, OpenByTypeNameWithAnElementIgnoresTheExtension)
{
    const std::string noExtension = fixtures::pathInHome("sound");
    ASSERT_TRUE(fixtures::writeWave(noExtension, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000));
    MCI_OPEN_PARMS open {};
    open.lpstrDeviceType = "WaveAudio";
    open.lpstrElementName = noExtension.c_str();
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    DWORD length = 0;
    // No time format has been set here, so the length also shows that a new device starts in
    // milliseconds: 8000 frames at 8000 a second are 1000.
    EXPECT_EQ(status(open.wDeviceID, MCI_STATUS_LENGTH, length), 0u);
    EXPECT_EQ(length, 1000u);
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, ErrorsComeBackAsTheirCodes)
{
    DWORD length = 0;
    const UINT wave = openForPlay(wave90s, length);
    const UINT seq = openForPlay(midi, length);
    UINT unused = 0;
    MCI_PLAY_PARMS playParms { kWindow, 0, 0 };
    MCI_OPEN_PARMS openParms {};
    openParms.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<DWORD_PTR>(999));
    MCI_OPEN_PARMS nameParms {};
    nameParms.lpstrDeviceType = "cdaudio";

    struct Case {
        const char* name;
        DWORD result;
        DWORD expected;
    };
    const Case cases[] = {
        { "missing file", openElement(fixtures::pathInHome("missing.wav"), unused), MCIERR_FILE_NOT_FOUND },
        { "missing directory", openElement(fixtures::pathInHome("nowhere/x.mid"), unused), MCIERR_FILE_NOT_FOUND },
        { "unknown extension", openElement(fixtures::pathInHome("list.omb"), unused), MCIERR_EXTENSION_NOT_FOUND },
        { "empty element", openElement("", unused), MCIERR_FILENAME_REQUIRED },
        { "unknown type id",
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, reinterpret_cast<DWORD_PTR>(&openParms)),
            MCIERR_INVALID_DEVICE_NAME },
        { "unknown type name", mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&nameParms)),
            MCIERR_INVALID_DEVICE_NAME },
        { "type id without type",
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE_ID, reinterpret_cast<DWORD_PTR>(&openParms)),
            MCIERR_FLAGS_NOT_COMPATIBLE },
        { "open without record", mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, 0), MCIERR_NULL_PARAMETER_BLOCK },
        { "unknown device", mciSendCommand(77, MCI_STOP, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID },
        { "unknown command", mciSendCommand(wave, 0x0899, 0, 0), MCIERR_UNRECOGNIZED_COMMAND },
        { "play past the end", play(wave, 0, 90001), MCIERR_OUTOFRANGE },
        { "play from after to", play(wave, 2000, 1000), MCIERR_OUTOFRANGE },
        { "play with notify without record", mciSendCommand(wave, MCI_PLAY, MCI_NOTIFY, 0),
            MCIERR_NULL_PARAMETER_BLOCK },
        { "bytes on the sequencer", setFormat(seq, MCI_FORMAT_BYTES), MCIERR_BAD_TIME_FORMAT },
        { "unknown time format", setFormat(wave, 3), MCIERR_BAD_TIME_FORMAT },
        { "status without item", mciSendCommand(wave, MCI_STATUS, 0, reinterpret_cast<DWORD_PTR>(&playParms)),
            MCIERR_MISSING_PARAMETER },
        { "unknown status item", status(wave, 0x4000, length), MCIERR_UNSUPPORTED_FUNCTION },
        { "unknown open flag",
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | 0x8000, reinterpret_cast<DWORD_PTR>(&nameParms)),
            MCIERR_FLAGS_NOT_COMPATIBLE },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    EXPECT_TRUE(notifications.take().empty());
    EXPECT_EQ(mciSendCommand(wave, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(mciSendCommand(seq, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, FilesThatCannotBeUsedSayWhatIsWrongWithoutBlocking)
{
    struct Case {
        const char* name;
        std::string path;
        DWORD expected;
    };
    std::vector<Case> cases;
    for (const char* extension : { "wav", "mid" }) {
        const std::string folder = fixtures::pathInHome(std::string("folder.") + extension);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        // Opened for reading, a FIFO would wait for a writer for ever.
        const std::string fifo = fixtures::pathInHome(std::string("fifo.") + extension);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::string link = fixtures::pathInHome(std::string("null.") + extension);
        ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
        const std::string damaged = fixtures::pathInHome(std::string("damaged.") + extension);
        fixtures::writeBytes(damaged, { 'R', 'I', 'F', 'F', 0, 0 });
        const std::string loop = fixtures::pathInHome(std::string("loop.") + extension);
        ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
        cases.push_back(
            { "missing", fixtures::pathInHome(std::string("missing.") + extension), MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "in a missing directory", fixtures::pathInHome(std::string("nowhere/x.") + extension),
            MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "a directory", folder, MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "a FIFO", fifo, MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "a device", link, MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "a link to itself", loop, MCIERR_FILE_NOT_FOUND });
        cases.push_back({ "damaged", damaged, MCIERR_INVALID_FILE });
        // Permissions do not stop the superuser.
        if (geteuid() != 0) {
            const std::string locked = fixtures::pathInHome(std::string("locked.") + extension);
            fixtures::writeBytes(locked, fixtures::readBytes(extension == std::string("wav") ? wave90s : midi));
            ASSERT_EQ(chmod(locked.c_str(), 0), 0);
            cases.push_back({ "without read permission", locked, MCIERR_FILE_READ });
        }
    }
    for (const Case& c : cases) {
        UINT id = 0;
        EXPECT_EQ(openElement(c.path, id), c.expected) << c.name << ": " << c.path;
    }
}

TEST(ElementFileError, NamesTheMciErrorForEachFailure)
{
    using platform::base::Error;
    // System errors fall into two groups: nothing usable at the path gives file not found, while a
    // file that is there but cannot be read gives a read error. An error made from a text instead
    // of an errno value is about the content, and becomes an invalid file.
    const std::pair<Error, DWORD> cases[] = {
        { Error(ENOENT), MCIERR_FILE_NOT_FOUND },
        { Error(ENOTDIR), MCIERR_FILE_NOT_FOUND },
        { Error(EISDIR), MCIERR_FILE_NOT_FOUND },
        { Error(ENXIO), MCIERR_FILE_NOT_FOUND },
        { Error(EACCES), MCIERR_FILE_READ },
        { Error(EIO), MCIERR_FILE_READ },
        { Error("not a Standard MIDI File"), MCIERR_INVALID_FILE },
    };
    for (const auto& [error, expected] : cases)
        EXPECT_EQ(platform::mci::elementFileError(error), expected) << error.code;
}

TEST_F(MciCommands, ErrorTextsExistForEveryCodeAndFitTheBuffer)
{
    const DWORD codes[] = { MCIERR_INVALID_DEVICE_ID, MCIERR_UNRECOGNIZED_COMMAND, MCIERR_HARDWARE,
        MCIERR_INVALID_DEVICE_NAME, MCIERR_OUT_OF_MEMORY, MCIERR_DEVICE_OPEN, MCIERR_CANNOT_LOAD_DRIVER,
        MCIERR_MISSING_PARAMETER, MCIERR_UNSUPPORTED_FUNCTION, MCIERR_FILE_NOT_FOUND, MCIERR_EXTENSION_NOT_FOUND,
        MCIERR_OUTOFRANGE, MCIERR_FLAGS_NOT_COMPATIBLE, MCIERR_BAD_TIME_FORMAT, MCIERR_INVALID_FILE,
        MCIERR_NULL_PARAMETER_BLOCK, MCIERR_NONAPPLICABLE_FUNCTION, MCIERR_FILENAME_REQUIRED, MCIERR_SEQ_PORT_INUSE,
        MCIERR_SEQ_NOMIDIPRESENT, MCIERR_FILE_READ };
    for (DWORD code : codes) {
        char text[256];
        ASSERT_EQ(mciGetErrorString(code, text, sizeof text), TRUE) << code;
        EXPECT_GT(std::strlen(text), 10u) << code;
        EXPECT_LE(std::strlen(text), 127u) << code;
    }
    EXPECT_EQ(MCIERR_FILE_NOT_FOUND, 275u);
    EXPECT_EQ(MCIERR_EXTENSION_NOT_FOUND, 281u);
    EXPECT_EQ(MCIERR_INVALID_FILE, 296u);

    char small[8];
    ASSERT_EQ(mciGetErrorString(MCIERR_FILE_NOT_FOUND, small, sizeof small), TRUE);
    EXPECT_EQ(std::string(small), "The fil");
    char text[64] = "untouched";
    EXPECT_EQ(mciGetErrorString(0, text, sizeof text), FALSE);
    EXPECT_EQ(mciGetErrorString(MCIERR_BASE + 200, text, sizeof text), FALSE);
    EXPECT_EQ(mciGetErrorString(12345, text, sizeof text), FALSE);
}

TEST_F(MciCommands, RecorderSeesEveryCommandAndCanMakeOneFail)
{
    MciRecorder recorder;
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, 10000), 0u);
    recorder.failNext(MCI_STOP, MCIERR_HARDWARE);
    EXPECT_EQ(stop(id), MCIERR_HARDWARE);
    EXPECT_TRUE(notifications.take().empty()); // the failed stop reached no device
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    const auto& calls = recorder.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].message, MCI_OPEN);
    EXPECT_EQ(calls[0].flags, MCI_OPEN_ELEMENT);
    EXPECT_EQ(calls[0].element, wave90s);
    EXPECT_EQ(calls[0].openedId, id);
    EXPECT_EQ(calls[1].message, MCI_SET);
    EXPECT_EQ(calls[1].timeFormat, MCI_FORMAT_MILLISECONDS);
    EXPECT_EQ(calls[2].message, MCI_STATUS);
    EXPECT_EQ(calls[2].item, MCI_STATUS_LENGTH);
    EXPECT_EQ(calls[2].returned, 90000u);
    EXPECT_EQ(calls[3].message, MCI_PLAY);
    EXPECT_EQ(calls[3].flags, MCI_NOTIFY | MCI_FROM | MCI_TO);
    EXPECT_EQ(calls[3].callback, kWindow);
    EXPECT_EQ(calls[3].to, 10000u);
    EXPECT_EQ(calls[4].message, MCI_STOP);
    EXPECT_EQ(calls[4].result, MCIERR_HARDWARE);
    EXPECT_EQ(calls[5].message, MCI_CLOSE);
    EXPECT_EQ(calls[5].device, id);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { kWindow, MCI_NOTIFY_ABORTED, id } }));
}

TEST_F(MciCommands, OtherCommandsWithNotifyAnswerAtOnceAndSupersedeAPlay)
{
    DWORD length = 0;
    const UINT id = openForPlay(wave90s, length);
    ASSERT_EQ(play(id, 0, 1000), 0u);
    MCI_STATUS_PARMS parms { 0x4321, 0, MCI_STATUS_LENGTH, 0 };
    ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_NOTIFY | MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&parms)), 0u);
    EXPECT_EQ(notifications.take(),
        (std::vector<Notification> { { kWindow, MCI_NOTIFY_SUPERSEDED, id }, { 0x4321, MCI_NOTIFY_SUCCESSFUL, id } }));
    // The play goes on to its end, with nobody left to tell.
    clock.advance(1000);
    DWORD mode = 0;
    EXPECT_EQ(status(id, MCI_STATUS_MODE, mode), 0u);
    EXPECT_EQ(mode, MCI_MODE_STOP);
    EXPECT_TRUE(notifications.take().empty());
    MCI_GENERIC_PARMS closeParms { 0x4321 };
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&closeParms)), 0u);
    EXPECT_EQ(notifications.take(), (std::vector<Notification> { { 0x4321, MCI_NOTIFY_SUCCESSFUL, id } }));
}

namespace {

// Counts the threads of this process: Linux keeps one directory for each under /proc/self/task.
// Names starting with a dot are the directory itself and its parent, and add 0. If the directory
// cannot be opened, the result is 0.
int threadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// The threads once a first thread has come and gone: a sanitizer's runtime
// starts one of its own beside the first thread a process makes.
int threadCountAtRest()
{
    std::thread([] {}).join();
    return threadCount();
}

} // namespace

TEST_F(MciCommands, LoadingTheSoundFontStartsNoThreadPool)
{
    const int before = threadCountAtRest();
    DWORD length = 0;
    const UINT id = openForPlay(midi, length); // loads the SoundFont
    // The audio thread and the synthesizer's render threads, and nothing
    // else: no pool of a thread per core.
    EXPECT_LE(threadCount(), before + 1 + (platform::mci::Synth::renderCores() - 1));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciCommands, DosPathsResolveThroughTheDriveTable)
{
    platform::dos::testing::TempDrives drives("C");
    mkdir(drives.linuxPath('C', "Sounds").c_str(), 0700);
    ASSERT_TRUE(
        fixtures::writeWave(drives.linuxPath('C', "Sounds/Ding.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000));

    DWORD length = 0;
    const UINT id = openForPlay("C:\\SOUNDS\\DING.WAV", length);
    EXPECT_EQ(length, 500u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);

    UINT unused = 0;
    EXPECT_EQ(openElement("C:\\SOUNDS\\MISSING.WAV", unused), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(openElement("C:\\NOWHERE\\DING.WAV", unused), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(openElement("Q:\\DING.WAV", unused), MCIERR_FILE_NOT_FOUND);
}
