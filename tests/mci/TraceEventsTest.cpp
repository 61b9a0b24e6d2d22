// The trace lines a play leaves: the commands, the notification, and the
// start and end of the sound. A suite of its own, since the trace file is
// chosen once for the process, at its first event: its tests share it, each
// reading the lines it added, in whatever order they run.
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The process's trace file, named before its first event.
const std::string& traceFile()
{
    static const std::string path = [] {
        const std::string file = std::string(std::getenv("HOME")) + "/mci-trace.json";
        std::remove(file.c_str());
        ::setenv("OMBRELO_TRACE", file.c_str(), 1);
        return file;
    }();
    return path;
}

// What the trace holds now, in lines; a test reads those after it.
std::size_t traceLines()
{
    std::ifstream in(traceFile());
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

std::vector<std::string> linesWith(std::size_t after, const std::string& event)
{
    std::ifstream in(traceFile());
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::string line; std::getline(in, line); ++at)
        if (at >= after && line.find("\"ev\":\"" + event + "\"") != std::string::npos)
            lines.push_back(line);
    return lines;
}

bool has(const std::string& line, const std::string& part)
{
    return line.find(part) != std::string::npos;
}

} // namespace

TEST(TraceEvents, APlayLeavesItsCommandsNotificationAndSound)
{
    const std::string home = std::getenv("HOME");
    const std::size_t trace = traceLines();

    const std::string wave = home + "/trace-half.wav";
    SF_INFO info { 0, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0 };
    SNDFILE* file = sf_open(wave.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(11025, 500);
    sf_writef_short(file, samples.data(), 11025);
    sf_close(file);

    platform::mci::testing::ManualClock clock;
    platform::mci::testing::NotificationCatcher notifications;
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = wave.c_str();
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_LENGTH, 0 };
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
    MCI_PLAY_PARMS play { 0x55, 100, 400 };
    ASSERT_EQ(
        mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)),
        0u);
    clock.advance(300);
    ASSERT_EQ(notifications.take().size(), 1u);
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);

    const std::string id = std::to_string(open.wDeviceID);
    const auto mci = linesWith(trace, "mci");
    ASSERT_EQ(mci.size(), 5u);
    EXPECT_TRUE(has(mci[0], "\"cmd\":\"MCI_OPEN\"") && has(mci[0], "\"element\":\"" + wave + "\"")
        && has(mci[0], "\"id\":" + id))
        << mci[0];
    EXPECT_TRUE(has(mci[1], "\"cmd\":\"MCI_STATUS\"") && has(mci[1], "\"item\":1") && has(mci[1], "\"return\":500"))
        << mci[1];
    EXPECT_TRUE(has(mci[2], "\"cmd\":\"MCI_PLAY\"") && has(mci[2], "\"flags\":13") && has(mci[2], "\"from\":100")
        && has(mci[2], "\"to\":400"))
        << mci[2];
    EXPECT_TRUE(has(mci[3], "\"cmd\":\"MCI_CLOSE\"") && has(mci[3], "\"result\":0")) << mci[3];
    EXPECT_TRUE(has(mci[4], "\"result\":" + std::to_string(MCIERR_INVALID_DEVICE_ID))) << mci[4];

    const auto notify = linesWith(trace, "notify");
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_TRUE(has(notify[0], "\"hwnd\":85") && has(notify[0], "\"code\":1") && has(notify[0], "\"dev\":" + id))
        << notify[0];

    // The start, then the end with every frame at the output's rate.
    const auto sound = linesWith(trace, "play");
    ASSERT_EQ(sound.size(), 2u);
    EXPECT_TRUE(has(sound[0], "\"file\":\"" + wave + "\"") && has(sound[0], "\"first_frame_at_ms\":")
        && has(sound[0], "\"frames\":0"))
        << sound[0];
    EXPECT_TRUE(has(sound[1], "\"frames\":" + std::to_string(400 * 44100 / 1000 - 100 * 44100 / 1000))) << sound[1];
}

TEST(TraceEvents, WithoutASoundDeviceTheSilentOutputIsSaidOnceOnStandardErrorAndInTheTrace)
{
    const std::size_t trace = traceLines();
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // no device, whatever the machine has

    ::testing::internal::CaptureStderr();
    for (int open = 0; open < 2; ++open) {
        MCI_OPEN_PARMS parms {};
        parms.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<DWORD_PTR>(MCI_DEVTYPE_WAVEFORM_AUDIO));
        ASSERT_EQ(
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, reinterpret_cast<DWORD_PTR>(&parms)), 0u);
        MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_MODE, 0 };
        ASSERT_EQ(
            mciSendCommand(parms.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
        ASSERT_EQ(mciSendCommand(parms.wDeviceID, MCI_CLOSE, 0, 0), 0u);
        platform::mci::testing::reopenSoundOutput(); // the device is tried again at the next open
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "no sound device could be opened; sound plays silently";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
    const auto sound = linesWith(trace, "sound");
    ASSERT_FALSE(sound.empty());
    EXPECT_TRUE(has(sound[0], "\"output\":\"null\"")) << sound[0];
}
