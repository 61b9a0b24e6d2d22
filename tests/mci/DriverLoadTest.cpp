// The sound driver loads when a device first needs it, and a driver that
// does not load fails the open of a file. Each test runs in a process of its
// own (re-executed), since a driver loads once a process.
#include "Fixtures.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using fixtures::openType;

DWORD openElement(const std::string& path, UINT& id)
{
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    const DWORD error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    id = open.wDeviceID;
    return error;
}

// Whether the driver is mapped into the process. (The test itself links
// the sound libraries, for its fixtures; the programs do not.)
std::string soundMappings()
{
    std::ifstream in("/proc/self/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return maps.find("mcisound.drv") != std::string::npos ? "driver" : "none";
}

// Says on standard error what is mapped at each step, and exits.
[[noreturn]] void openByTypeThenAFile(const std::string& wave)
{
    std::fprintf(stderr, "start: %s\n", soundMappings().c_str());
    UINT type = 0, element = 0;
    const DWORD typeOpen = openType(MCI_DEVTYPE_WAVEFORM_AUDIO, type);
    const DWORD typeClose = mciSendCommand(type, MCI_CLOSE, 0, 0);
    std::fprintf(stderr, "by type: %u %u %s\n", typeOpen, typeClose, soundMappings().c_str());
    const DWORD fileOpen = openElement(wave, element);
    std::fprintf(stderr, "file: %u %s\n", fileOpen, soundMappings().c_str());
    mciSendCommand(element, MCI_CLOSE, 0, 0);
    std::exit(0);
}

// Says on standard error what each command returned and how often the
// failure was said, and exits.
[[noreturn]] void openWithADriverThatDoesNotLoad(const std::string& wave)
{
    platform::mci::testing::replaceSoundDriver({ 'n', 'o', 't', ' ', 'E', 'L', 'F' });
    UINT type = 0, first = 0, second = 0;
    ::testing::internal::CaptureStderr();
    const DWORD typeOpen = openType(MCI_DEVTYPE_SEQUENCER, type);
    const DWORD firstOpen = openElement(wave, first);
    const DWORD secondOpen = openElement(wave, second);
    // A command that needs the driver on the device opened by type fails
    // alike; closing it needs nothing.
    MCI_STATUS_PARMS status { 0, 0, MCI_STATUS_MODE, 0 };
    const DWORD query = mciSendCommand(type, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    const DWORD close = mciSendCommand(type, MCI_CLOSE, 0, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string failure = "the sound driver could not be loaded: ";
    std::size_t times = 0;
    for (std::size_t at = said.find(failure); at != std::string::npos; at = said.find(failure, at + 1))
        ++times;
    // The failed opens leave no device behind: the next free ID is 1.
    UINT again = 0;
    openType(MCI_DEVTYPE_WAVEFORM_AUDIO, again);
    std::fprintf(stderr, "%u %u %u %u %u said %zu times; next id %u\n", typeOpen, firstOpen, secondOpen, query, close,
        times, again);
    std::exit(0);
}

class DriverLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        fixtures::writePlatformIni("[Sound]\noutput=null\n");
        wave = fixtures::pathInHome("tone.wav");
        ASSERT_TRUE(fixtures::writeConstantWave(wave, 44100, 1, 441, 0.25f));
    }

    std::string wave;
};

TEST_F(DriverLoad, ADeviceOpenedByTypeLoadsNothingAFileLoadsTheDriver)
{
    EXPECT_EXIT(
        openByTypeThenAFile(wave), ::testing::ExitedWithCode(0), "start: none\nby type: 0 0 none\nfile: 0 driver\n");
}

TEST_F(DriverLoad, ADriverThatDoesNotLoadFailsEveryOpenOfAFileAndIsSaidOnce)
{
    EXPECT_EXIT(openWithADriverThatDoesNotLoad(wave), ::testing::ExitedWithCode(0),
        "0 266 266 266 0 said 1 times; next id 1\n");
}

} // namespace
