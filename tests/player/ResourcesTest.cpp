// What the build puts on the disk for the player: the version block in
// ombrelo.exe and a help topic for every context the program asks for.
#include "resource.h"

#include "help/HelpFile.h"
#include "version/ver.h"
#include "dos/DosPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::string diskFile(const char* name)
{
    return std::string(std::getenv("OMBRELO_DISK_DIR")) + "/" + name;
}

std::string queryString(const std::vector<char>& block, const char* key)
{
    void* pValue = nullptr;
    UINT nLength = 0;
    std::string subBlock = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValue(block.data(), subBlock.c_str(), &pValue, &nLength))
        return "<missing>";
    return static_cast<const char*>(pValue);
}

TEST(PlayerResources, ProgramCarriesItsVersionBlock)
{
    auto path = platform::dos::linuxToDosPath(diskFile("ombrelo.exe"));
    ASSERT_TRUE(path);
    DWORD dwHandle = 0;
    DWORD dwSize = GetFileVersionInfoSize(path.value().c_str(), &dwHandle);
    ASSERT_GT(dwSize, 0u);
    std::vector<char> block(dwSize);
    ASSERT_TRUE(GetFileVersionInfo(path.value().c_str(), dwHandle, dwSize, block.data()));

    void* pFixed = nullptr;
    UINT nLength = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &pFixed, &nLength));
    const auto* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pFixed);
    EXPECT_EQ(pInfo->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(pInfo->dwFileVersionLS, 0x00000002u);
    EXPECT_EQ(pInfo->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(pInfo->dwProductVersionLS, 0x00000002u);
    EXPECT_EQ(pInfo->dwFileOS, VOS_DOS_WINDOWS16);
    EXPECT_EQ(pInfo->dwFileType, VFT_APP);

    EXPECT_EQ(queryString(block, "FileDescription"), "OMBRELO MFC Application");
    EXPECT_EQ(queryString(block, "FileVersion"), "1.0.002");
    EXPECT_EQ(queryString(block, "InternalName"), "OMBRELO");
    EXPECT_EQ(queryString(block, "OriginalFilename"), "OMBRELO.EXE");
    EXPECT_EQ(queryString(block, "ProductName"), "Ombrelo");
    EXPECT_EQ(queryString(block, "ProductVersion"), "1.0");
}

TEST(PlayerResources, HelpFileHasATopicForEveryContextTheProgramAsksFor)
{
    auto loaded = platform::help::HelpFile::load(diskFile("ombrelo.hlp"));
    ASSERT_TRUE(loaded) << loaded.error().text;
    const platform::help::HelpFile& file = loaded.value();

    // F1 on the main window, the search dialog's Help button, and F1 or
    // Shift+F1 on every menu command and every control of the form.
    std::vector<DWORD> contexts = {HID_BASE_RESOURCE + IDR_MAINFRAME, HID_SEARCH_DIALOG};
    for (UINT nID : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_PLAYLIST_SEARCH,
             ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4, ID_APP_EXIT, ID_HELP_INDEX,
             ID_HELP_USING, ID_APP_ABOUT, ID_CONTEXT_HELP, ID_HELP})
        contexts.push_back(HID_BASE_COMMAND + nID);
    for (int nID : {IDC_NEXT, IDC_PLAY_SELECTION, IDC_PREVIOUS, IDC_PLAYLIST, IDC_STOP, IDC_DURATION,
             IDC_DURATION_LABEL, IDC_ENTIRE_FILE, IDC_PARTIAL, IDC_PLAY_FILE, IDC_PLAY_DURATION_GROUP, IDC_SELECT_ALL})
        contexts.push_back(HID_BASE_COMMAND + static_cast<DWORD>(nID));

    for (DWORD dwContext : contexts)
        EXPECT_NE(file.topic(dwContext), nullptr) << "no topic for context " << std::hex << dwContext;
    ASSERT_NE(file.contents(), nullptr);
    EXPECT_EQ(file.contents()->title, "Ombrelo Help Contents");
}

} // namespace
