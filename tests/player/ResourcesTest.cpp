// What the build puts on the disk for the player: the version block in
// ombrelo.exe and a help topic for every context the program asks for.
#include "resource.h"

#include "framework/resources.h"
#include "help/HelpFile.h"
#include "version/ver.h"
#include "dos/DosPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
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

// A context the player can ask WinHelp for, and the name its topic must
// mention (empty: any topic will do).
struct HelpContext {
    DWORD dwContext;
    std::string strName;
};

// What a resource text names: "Sea&rch...\tCtrl+R" is "Search".
std::string nameOf(const std::string& text)
{
    std::string name = text.substr(0, text.find('\t'));
    std::erase(name, '&');
    while (!name.empty() && (name.back() == '.' || name.back() == ':'))
        name.pop_back();
    return name;
}

void addMenuItems(const MenuTemplate& items, std::vector<HelpContext>& contexts)
{
    for (const MenuItemTemplate& item : items) {
        if ((item.flags & MF_POPUP) != 0)
            addMenuItems(item.popup, contexts);
        else if ((item.flags & MF_SEPARATOR) == 0)
            contexts.push_back({ HID_BASE_COMMAND + item.id, nameOf(item.text) });
    }
}

// Read from the program's resources: F1 on the form; F1 on a highlighted
// menu item, or Shift+F1 and then a menu command or an accelerator key;
// Shift+F1 on a control of the form or on the status bar; the search
// dialog's Help button; F1 in a dialog (the program's own, and the
// framework's Open and Save As) or in a message box.
std::vector<HelpContext> contextsTheProgramAsksFor()
{
    const AFX_RESOURCES& resources = AfxProgramResources();
    std::vector<HelpContext> contexts = {
        { HID_BASE_RESOURCE + IDR_MAINFRAME, "Ombrelo window" },
        { HID_BASE_COMMAND + AFX_IDW_STATUS_BAR, "status bar" },
        { HID_SEARCH_DIALOG, "Search All Subdirectories" },
        { HID_BASE_RESOURCE + AFX_IDD_FILEOPEN, "File Open" },
        { HID_BASE_RESOURCE + AFX_IDD_FILESAVE, "File Save As" },
    };
    for (const DialogTemplate& dialog : resources.dialogs)
        if (dialog.id != IDD_OMBRELO_FORM)
            contexts.push_back({ HID_BASE_RESOURCE + dialog.id, dialog.caption });
    for (const AFX_MENU_RESOURCE& menu : resources.menus)
        addMenuItems(menu.menu, contexts);
    // The framework puts the four recent files in place of the first one.
    for (UINT nID : { ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4 })
        contexts.push_back({ HID_BASE_COMMAND + nID, "Recent File" });
    for (const AFX_ACCELERATOR_RESOURCE& table : resources.accelerators)
        for (const ACCEL& accel : table.table)
            contexts.push_back({ HID_BASE_COMMAND + accel.cmd, "" });
    for (const DialogTemplate& dialog : resources.dialogs) {
        if (dialog.id != IDD_OMBRELO_FORM)
            continue;
        for (const DialogControl& control : dialog.controls)
            if (control.id != -1)
                contexts.push_back({ HID_BASE_COMMAND + static_cast<DWORD>(control.id), nameOf(control.text) });
    }
    // The player's own messages and the framework's.
    for (const StringResource& string : resources.strings)
        if (std::string_view(string.text).starts_with("KSError: "))
            contexts.push_back({ HID_BASE_PROMPT + string.id, "" });
    for (const StringResource& string : AfxStandardStrings())
        contexts.push_back({ HID_BASE_PROMPT + string.id, "" });
    return contexts;
}

bool mentions(const platform::help::HelpTopic& topic, const std::string& strName)
{
    auto folded = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    return folded(topic.title + "\n" + topic.html).find(folded(strName)) != std::string::npos;
}

TEST(PlayerResources, HelpFileHasATopicForEveryContextTheProgramAsksFor)
{
    auto loaded = platform::help::HelpFile::load(diskFile("ombrelo.hlp"));
    ASSERT_TRUE(loaded) << loaded.error().text;
    const platform::help::HelpFile& file = loaded.value();

    const std::vector<HelpContext> contexts = contextsTheProgramAsksFor();
    ASSERT_GT(contexts.size(), 40u); // the menus, the form and the messages were found
    for (const HelpContext& context : contexts) {
        const platform::help::HelpTopic* topic = file.topic(context.dwContext);
        if (topic == nullptr) {
            ADD_FAILURE() << "no topic for context 0x" << std::hex << context.dwContext << " (" << context.strName
                          << ")";
            continue;
        }
        EXPECT_TRUE(mentions(*topic, context.strName))
            << "the topic \"" << topic->title << "\" of context 0x" << std::hex << context.dwContext
            << " does not mention " << context.strName;
    }
    ASSERT_NE(file.contents(), nullptr);
    EXPECT_EQ(file.contents()->title, "Ombrelo Help Contents");
}

// The topic for a control or command is the one on that control or command.
TEST(PlayerResources, EachControlAndCommandHasItsOwnTopic)
{
    auto loaded = platform::help::HelpFile::load(diskFile("ombrelo.hlp"));
    ASSERT_TRUE(loaded) << loaded.error().text;
    const struct {
        DWORD dwContext;
        const char* title;
    } cases[] = {
        { HID_BASE_COMMAND + IDC_STOP, "Stop" },
        { HID_BASE_COMMAND + IDC_PLAY_SELECTION, "Play Selection" },
        { HID_BASE_COMMAND + IDC_PREVIOUS, "Previous" },
        { HID_BASE_COMMAND + IDC_PARTIAL, "Play Duration" },
        { HID_BASE_COMMAND + IDC_DURATION, "Play Duration" },
        { HID_BASE_COMMAND + ID_FILE_SAVE_AS, "Save As" },
        { HID_BASE_COMMAND + ID_FILE_MRU_FILE3, "Recent files" },
        { HID_BASE_COMMAND + ID_PLAYLIST_SEARCH, "Search" },
        { HID_SEARCH_DIALOG, "Search" },
        { HID_BASE_COMMAND + AFX_IDW_STATUS_BAR, "The status bar" },
        { HID_BASE_PROMPT + IDS_KSERR_NO_MATCH, "No matching files were found by Search" },
        { HID_BASE_PROMPT + AFX_IDP_ASK_TO_SAVE, "Save Changes?" },
    };
    for (const auto& c : cases) {
        const platform::help::HelpTopic* topic = loaded.value().topic(c.dwContext);
        ASSERT_NE(topic, nullptr) << std::hex << c.dwContext;
        EXPECT_EQ(topic->title, c.title) << std::hex << c.dwContext;
    }
}

} // namespace
