// The Search command and its dialog: the dialog's defaults, the start
// directory, pattern and subdirectory choice it returns, and what the
// command does with the play list and the view.
#include "PlayerFixture.h"
#include "SearchDlg.h"

#include "dos/DosPath.h"
#include "dos/dos.h"
#include "help/testing/HelpTesting.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char kNoMatchMessage[] = "KSError: No matching files were found by Search.";

// Drive D: is a directory of this test's own, beside C: (the home) and Z:.
class SearchTest : public PlayerTest {
protected:
    // The platform file and the variable that names it are in place before PlayerTest::SetUp runs,
    // so whatever the base class starts already finds drive D:.
    void SetUp() override
    {
        const fs::path home(std::getenv("HOME"));
        m_driveD = home / "search-drive";
        // A run that was broken off may have left files here, and the searches compare complete
        // listings.
        fs::remove_all(m_driveD);
        fs::create_directories(m_driveD);
        m_ini = home / "search-platform.ini";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can read it.
        std::ofstream(m_ini) << "[Drives]\r\nC=" << home.string() << "\r\nD=" << m_driveD.string() << "\r\nZ=/\r\n";
        if (const char* saved = std::getenv("OMBRELO_PLATFORM_INI"))
            m_savedIni = saved;
        ::setenv("OMBRELO_PLATFORM_INI", m_ini.c_str(), 1);
        PlayerTest::SetUp();
    }

    void TearDown() override
    {
        PlayerTest::TearDown();
        ::setenv("OMBRELO_PLATFORM_INI", m_savedIni.c_str(), 1);
        platform::dos::reloadDrives();
        fs::remove_all(m_driveD);
        fs::remove(m_ini);
    }

    void fileOnD(const std::string& relative)
    {
        const fs::path path = m_driveD / relative;
        // An ofstream makes no directories, so the parents must exist first. The single byte
        // written is enough because the tests expect files to be found by name, not by content.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // Makes the D: directory current, as the last file dialog would leave it.
    void startIn(const std::string& relative)
    {
        fs::create_directories(m_driveD / relative);
        // Drives count from 1 for A:, so 4 is D:. Changing the directory of a drive does not make
        // that drive current, which is why both calls are needed. ASSERT_EQ returns without a
        // value, so this helper has to stay void.
        ASSERT_EQ(_chdrive(4), 0);
        ASSERT_EQ(_chdir(("D:\\" + relative).c_str()), 0);
    }

    // The names given, in the order the file system lists them.
    std::vector<std::string> inListingOrder(const std::string& relative, std::vector<std::string> names) const
    {
        std::vector<std::string> listed;
        if (DIR* dir = ::opendir((m_driveD / relative).c_str())) {
            while (const dirent* entry = ::readdir(dir))
                listed.emplace_back(entry->d_name);
            ::closedir(dir);
        }
        auto position
            = [&](const std::string& name) { return std::find(listed.begin(), listed.end(), name) - listed.begin(); };
        std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return position(a) < position(b); });
        return names;
    }

    std::string text() const { return std::string(document()->m_strPlayList.view()); }

    // Ends the player, not saving the play list the search modified.
    void exitDiscarding()
    {
        // The answer must be queued before exitPlayer, because the question comes up while the
        // player is closing.
        m_user.expectMessageBox("Ombrelo", "Save Changes to playlst?", MB_YESNOCANCEL, IDNO);
        exitPlayer();
        m_user.verify();
    }

    fs::path m_driveD;
    fs::path m_ini;
    std::string m_savedIni;
    std::string m_strHelp;
};

// A click on OK with the mouse, which first takes the focus from the
// directory list (where Enter would open the selected directory instead).
void clickOK(platform::user::testing::DialogScript& script)
{
    // The step is run with the handle of the open dialog, just before the click that follows it in
    // the script.
    script.run([](HWND hDlg) { ::SetFocus(::GetDlgItem(hDlg, IDOK)); }).click(IDOK);
}

bool visible(HWND hDlg, int nID)
{
    // A control that does not exist gives a null handle and so counts as hidden, too.
    return ::IsWindowVisible(::GetDlgItem(hDlg, nID)) != FALSE;
}

TEST_F(SearchTest, DialogOpensWithItsDefaultsAndCancelChangesNothing)
{
    fileOnD("SOUNDS/A.WAV");
    startPlayer();
    startIn("SOUNDS");
    document()->m_strPlayList = "C:\\OLD.WAV\r\n";

    m_user.expectDialog(IDD_SEARCH)
        .run([&](HWND hDlg) {
            char szCaption[32];
            ::GetWindowText(hDlg, szCaption, sizeof szCaption);
            EXPECT_STREQ(szCaption, "Search");
            EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SEARCH_SUBDIRS), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, 1121));
            for (int nID : { 1090, 1152, 1120, 1040 })
                EXPECT_FALSE(visible(hDlg, nID)) << nID;
            for (int nID : { 1088, 1121, 1136, 1137, IDOK, IDCANCEL, 1038, IDC_SEARCH_SUBDIRS })
                EXPECT_TRUE(visible(hDlg, nID)) << nID;
            ::UpdateWindow(hDlg);
            EXPECT_EQ(::SendDlgItemMessage(hDlg, 1121, LB_GETCURSEL, 0, 0), 0);

            // Centred over the main window.
            RECT dialog, main;
            ::GetWindowRect(hDlg, &dialog);
            frame()->GetWindowRect(&main);
            EXPECT_LE(std::abs((dialog.left + dialog.right) - (main.left + main.right)), 2);
            EXPECT_LE(std::abs((dialog.top + dialog.bottom) - (main.top + main.bottom)), 2);
        })
        .click(IDCANCEL);
    command(ID_PLAYLIST_SEARCH);
    m_user.verify();

    EXPECT_EQ(text(), "C:\\OLD.WAV\r\n");
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SearchTest, StartDirectoryOfARootKeepsItsBackslash)
{
    struct Case {
        const char* current;
        const char* start;
    };
    const Case cases[] = {
        { "", "D:\\" },
        { "SOUNDS/WAVE", "D:\\SOUNDS\\WAVE" },
    };
    startPlayer();
    for (const Case& c : cases) {
        startIn(c.current);
        CSearchDlg dlg(frame());
        clickOK(m_user.expectDialog(IDD_SEARCH));
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.current;
        m_user.verify();
        EXPECT_EQ(std::string(dlg.GetStartDirectory()), c.start);
        EXPECT_STREQ(dlg.GetSearchPattern(), "*.wav");
        EXPECT_FALSE(fs::exists(m_driveD / c.current / "absJunk0"));
    }
}

TEST_F(SearchTest, FoundFilesAreAppendedAndTheViewShowsThemAllSelected)
{
    fileOnD("SOUNDS/A.WAV");
    fileOnD("SOUNDS/B.WAV");
    fileOnD("SOUNDS/SUB/C.WAV");
    fileOnD("SOUNDS/X.MID");
    startPlayer();
    startIn("SOUNDS");
    document()->m_strPlayList = "C:\\OLD.WAV\r\n";
    document()->UpdateAllViews(nullptr);

    clickOK(m_user.expectDialog(IDD_SEARCH));
    command(ID_PLAYLIST_SEARCH);
    m_user.verify();

    std::vector<std::string> expected = { "C:\\OLD.WAV" };
    for (const auto& name : inListingOrder("SOUNDS", { "A.WAV", "B.WAV" }))
        expected.push_back("D:\\SOUNDS\\" + name);
    expected.push_back("D:\\SOUNDS\\SUB\\C.WAV");
    std::string expectedText;
    for (const auto& entry : expected)
        expectedText += entry + "\r\n";
    EXPECT_EQ(text(), expectedText);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(selected(), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(caret(), 0);
    // The search leaves the directory the dialog ended in.
    EXPECT_EQ(currentDirectory(), "D:\\SOUNDS");
    exitDiscarding();
}

TEST_F(SearchTest, FileTypeAndCheckBoxDecideWhatIsSearched)
{
    fileOnD("SOUNDS/A.WAV");
    fileOnD("SOUNDS/X.MID");
    fileOnD("SOUNDS/SUB/C.WAV");
    fileOnD("SOUNDS/SUB/Y.MID");
    struct Case {
        const char* name;
        int fileType; // index in the file-type list
        bool subdirectories;
        const char* text;
    };
    const Case cases[] = {
        { "MIDI", 1, true, "D:\\SOUNDS\\X.MID\r\nD:\\SOUNDS\\SUB\\Y.MID\r\n" },
        { "WaveWithoutSubdirectories", 0, false, "D:\\SOUNDS\\A.WAV\r\n" },
        { "MidiWithoutSubdirectories", 1, false, "D:\\SOUNDS\\X.MID\r\n" },
    };
    startPlayer();
    for (const Case& c : cases) {
        document()->m_strPlayList.Empty();
        startIn("SOUNDS");
        clickOK(m_user.expectDialog(IDD_SEARCH).select(1136, c.fileType).check(IDC_SEARCH_SUBDIRS, c.subdirectories));
        command(ID_PLAYLIST_SEARCH);
        m_user.verify();
        EXPECT_EQ(text(), c.text) << c.name;
    }
    exitDiscarding();
}

TEST_F(SearchTest, SearchFindingNothingSaysSoAndStillMarksTheListModified)
{
    fileOnD("EMPTY/NOTES.TXT");
    startPlayer();
    startIn("EMPTY");
    document()->m_strPlayList = "C:\\OLD.WAV\r\n";
    document()->UpdateAllViews(nullptr);
    view()->GetListBox()->SendMessage(LB_SETSEL, FALSE, -1);

    clickOK(m_user.expectDialog(IDD_SEARCH));
    m_user.expectMessageBox("Ombrelo", kNoMatchMessage, MB_OK, IDOK);
    command(ID_PLAYLIST_SEARCH);
    m_user.verify();

    EXPECT_EQ(text(), "C:\\OLD.WAV\r\n");
    EXPECT_TRUE(document()->IsModified());
    // The view was rebuilt all the same.
    EXPECT_EQ(entries(), (std::vector<std::string> { "C:\\OLD.WAV" }));
    EXPECT_EQ(selected(), (std::vector<int> { 0 }));
    exitDiscarding();
}

TEST_F(SearchTest, HelpShowsTheSearchTopicAndTheDialogStays)
{
    startPlayer();
    // The program's help file is the one the build puts on the disk.
    auto helpFile = platform::dos::linuxToDosPath(std::string(std::getenv("OMBRELO_DISK_DIR")) + "/ombrelo.hlp");
    ASSERT_TRUE(helpFile);
    m_strHelp = helpFile.value(); // the application reads it until it ends
    m_app->m_pszHelpFilePath = m_strHelp.c_str();
    startIn("SOUNDS");
    bool stillOpen = false;
    m_user.expectDialog(IDD_SEARCH)
        .click(1038)
        .run([&](HWND hDlg) {
            stillOpen = ::IsWindowVisible(hDlg) != FALSE;
            const auto states = platform::help::testing::helpViewerStates();
            ASSERT_FALSE(states.empty());
            EXPECT_TRUE(states.back().visible);
            EXPECT_EQ(states.back().context, HID_SEARCH_DIALOG);
            EXPECT_EQ(states.back().notice, ""); // the file has that topic
        })
        .click(IDCANCEL);
    command(ID_PLAYLIST_SEARCH);
    m_user.verify();
    EXPECT_TRUE(stillOpen);
}

} // namespace
