// Sound outputs that fail in the middle of a play, for real: a file output
// whose disk fills up, and a sound server that goes away. The play ends in
// a failure notification, nothing waits for ever, and the next play goes on
// to the silent output.
#include "Fixtures.h"
#include "PrivateMounts.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::mci::testing::NotificationCatcher;
using platform::mci::testing::reopenSoundOutput;
namespace fs = std::filesystem;

namespace {

constexpr HWND kWindow = 0x0042;

class OutputFault : public ::testing::Test {
protected:
    void TearDown() override
    {
        fixtures::writePlatformIni("");
        reopenSoundOutput();
    }

    UINT openWave(double seconds)
    {
        const std::string wave = fixtures::pathInHome("long.wav");
        EXPECT_TRUE(fixtures::writeConstantWave(wave, 44100, 1, static_cast<std::int64_t>(44100 * seconds), 0.25f));
        MCI_OPEN_PARMS open {};
        open.lpstrElementName = wave.c_str();
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
        return open.wDeviceID;
    }

    void play(UINT id, DWORD to)
    {
        MCI_PLAY_PARMS parms { kWindow, 0, to };
        ASSERT_EQ(
            mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&parms)), 0u);
    }

    // The notifications that came within the time; none when the play hangs.
    std::vector<platform::mci::testing::Notification> within(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            auto arrived = notifications.take();
            if (!arrived.empty())
                return arrived;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    NotificationCatcher notifications;
};

// The output file lies on a disk of 64 KiB: a second of sound does not fit.
class FullDiskOutput : public OutputFault {
protected:
    void SetUp() override
    {
        // Before the audio thread starts, so that it opens the file on the small disk.
        const std::string disk = fixtures::pathInHome("small");
        fs::create_directories(disk);
        if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk(disk, 64 * 1024))
            GTEST_SKIP() << "this system lets the test mount no tmpfs";
        fixtures::writePlatformIni("[Sound]\noutput=file:" + disk + "/out.wav\n");
        reopenSoundOutput();
    }
};

TEST_F(FullDiskOutput, FailsThePlayAndTheNextPlayGoesOnSilently)
{
    const UINT id = openWave(2);
    play(id, 1000);
    const auto first = within(std::chrono::seconds(10));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].code, MCI_NOTIFY_FAILURE);
    EXPECT_EQ(first[0].device, id);
    EXPECT_LE(fs::file_size(fixtures::pathInHome("small/out.wav")), 64u * 1024);

    play(id, 100);
    const auto second = within(std::chrono::seconds(5));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// A PulseAudio server of the test's own, with one null sink, as the sound
// device; the test kills it during a play.
class VanishingDevice : public OutputFault {
protected:
    void SetUp() override
    {
        if (::access("/usr/bin/pulseaudio", X_OK) != 0)
            GTEST_SKIP() << "pulseaudio is not installed (scripts/install-deps.sh installs it)";
        m_server = fixtures::startPulseServer();
        ASSERT_GT(m_server, 0) << "the PulseAudio server did not start";
        const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/pulse/native";
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(socket)) << "the PulseAudio server did not start";
        fixtures::writePlatformIni("[Sound]\noutput=device\n");
        reopenSoundOutput();
    }

    void TearDown() override
    {
        stopServer();
        OutputFault::TearDown();
    }

    void stopServer() { fixtures::stopPulseServer(m_server); }

    pid_t m_server = -1;
};

TEST_F(VanishingDevice, FailsThePlayWithoutWaitingAndTheNextPlayGoesOnSilently)
{
    const UINT id = openWave(10);
    play(id, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(notifications.take().empty()) << "the play did not reach the server";
    stopServer();
    const auto start = std::chrono::steady_clock::now();
    const auto first = within(std::chrono::seconds(5));
    ASSERT_EQ(first.size(), 1u) << "no notification within 5 s of the server going away";
    EXPECT_EQ(first[0].code, MCI_NOTIFY_FAILURE);
    std::cout << "failure notified "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
              << " ms after the server went away\n";

    play(id, 100);
    const auto second = within(std::chrono::seconds(5));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

} // namespace
