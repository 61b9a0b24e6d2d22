// Without a SoundFont the sequencer cannot open; a suite of its own, since
// the SoundFont is loaded once for the process.
#include "dos/DosPath.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

TEST(SoundFont, MissingSoundFontRefusesTheSequencerWithItsOwnError)
{
    const std::string home = std::getenv("HOME");
    const std::string ini = home + "/no-font.ini";
    std::ofstream(ini) << "[Sound]\nsoundfont=" << home << "/missing.sf2\n";
    ::setenv("OMBRELO_PLATFORM_INI", ini.c_str(), 1);
    platform::dos::reloadDrives();

    // One quarter note's End of Track, format 0.
    const std::vector<char> song = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 4,
        0x60, char(0xFF), 0x2F, 0x00 };
    const std::string path = home + "/quarter.mid";
    std::ofstream(path, std::ios::binary).write(song.data(), static_cast<std::streamsize>(song.size()));

    platform::mci::testing::ManualClock clock;
    MCI_OPEN_PARMS open {};
    open.lpstrElementName = path.c_str();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), MCIERR_SEQ_NOMIDIPRESENT);
    // Standard error names the file tried.
    EXPECT_NE(
        ::testing::internal::GetCapturedStderr().find("the SoundFont " + home + "/missing.sf2 could not be loaded"),
        std::string::npos);
    char text[128];
    ASSERT_TRUE(mciGetErrorString(MCIERR_SEQ_NOMIDIPRESENT, text, sizeof text));
    EXPECT_NE(std::string(text).find("soundfont="), std::string::npos);
}
