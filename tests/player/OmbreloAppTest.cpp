// The application and its main frame: start-up, the window, the file
// commands and the current directory, the recent-file list, help.
#include "PlayerFixture.h"

#include "dos/DosPath.h"
#include "dos/dos.h"
#include "help/testing/HelpTesting.h"
#include "base/Trace.h"
#include "resource.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string windowText(CWnd* pWnd)
{
    CString strText;
    pWnd->GetWindowText(strText);
    return std::string(strText.view());
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char may hold. Paths go through here where their case is not what the test is about.
std::string upper(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

TEST_F(PlayerTest, StartsWithANewPlayListInAFixedSizeWindow)
{
    startPlayer();
    EXPECT_EQ(windowText(frame()), "Ombrelo - playlst");
    EXPECT_TRUE(frame()->IsWindowVisible());
    EXPECT_TRUE(document()->m_strPlayList.IsEmpty());
    EXPECT_TRUE(document()->GetPathName().IsEmpty());
    EXPECT_FALSE(document()->IsModified());

    DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(frame()->GetSafeHwnd(), GWL_STYLE));
    // Neither a maximize box nor a sizing border may be there, as either would let the user change
    // the size.
    EXPECT_EQ(dwStyle & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    // WS_CAPTION consists of two bits, so the result is compared with the full mask; a test for
    // nonzero would pass with just a border.
    EXPECT_EQ(dwStyle & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
}

TEST_F(PlayerTest, CommandLineIsIgnored)
{
    // A valid play list, so that opening it would show in the title, the text and the entries
    // checked below.
    std::string path = writeFile("arg.omb", "C:\\A.WAV\r\n");
    startPlayer(path.c_str());
    EXPECT_EQ(std::string(document()->GetTitle()), "playlst");
    EXPECT_TRUE(document()->m_strPlayList.IsEmpty());
    EXPECT_TRUE(entries().empty());
}

TEST_F(PlayerTest, StatusBarHasTheMessagePaneAndTheTimePane)
{
    startPlayer();
    // Pane texts and their enabled state are brought up to date in idle time. No message loop runs
    // here, so one idle step is made by hand.
    m_app->OnIdle(0);
    CStatusBar& bar = frame()->m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetItemID(0), ID_SEPARATOR);
    EXPECT_EQ(bar.GetItemID(1), ID_INDICATOR_TIME);
    EXPECT_EQ(std::string(bar.GetPaneText(0).view()), "For Help, press F1");
    EXPECT_EQ(std::string(bar.GetPaneText(1).view()), "0:00");
    EXPECT_TRUE(bar.IsPaneEnabled(1));
}

TEST_F(PlayerTest, AboutBoxShowsTheVersion)
{
    startPlayer();
    bool sawText = false;
    // The script has to be in place before the command, which returns after the dialog has closed.
    // The checks after verify() can then rely on what the script recorded.
    m_user.expectDialog(IDD_ABOUTBOX)
        .run([&](HWND hDlg) {
            char szCaption[64];
            ::GetWindowText(hDlg, szCaption, sizeof szCaption);
            EXPECT_STREQ(szCaption, "About Ombrelo");
            // Goes through the dialog's direct children in sibling order. One control with exactly
            // the version text is enough, so the test does not depend on a control's number.
            for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild != 0; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                char szText[64];
                ::GetWindowText(hChild, szText, sizeof szText);
                sawText = sawText || std::string(szText) == "Ombrelo, Version 1.0";
            }
        })
        .click(IDOK);
    command(ID_APP_ABOUT);
    m_user.verify();
    EXPECT_TRUE(sawText);
}

TEST_F(PlayerTest, ModifiedPlayListAsksBeforeNew)
{
    startPlayer();
    document()->m_strPlayList = "C:\\A.WAV\r\n";
    // Writing to the text member directly does not mark the document as changed, and without the
    // mark New would not ask.
    document()->SetModifiedFlag();

    // Cancel gives up the whole command and keeps the list. No, further down, discards the text,
    // and the new list starts unmodified.
    m_user.expectMessageBox("Ombrelo", "Save Changes to playlst?", MB_YESNOCANCEL, IDCANCEL);
    command(ID_FILE_NEW);
    m_user.verify();
    EXPECT_EQ(std::string(document()->m_strPlayList.view()), "C:\\A.WAV\r\n");

    m_user.expectMessageBox("Ombrelo", "Save Changes to playlst?", MB_YESNOCANCEL, IDNO);
    command(ID_FILE_NEW);
    m_user.verify();
    EXPECT_TRUE(document()->m_strPlayList.IsEmpty());
    EXPECT_FALSE(document()->IsModified());
}

// The file dialogs start in the program's directory and leave the one the
// user chose current.
TEST_F(PlayerTest, OpenStartsInTheProgramDirectoryAndLeavesTheChosenOne)
{
    writeFile("lists/a.omb", "C:\\A.WAV\r\n");
    writeFile("other/b.omb", "C:\\B.WAV\r\n");
    startPlayer();

    std::vector<std::string> startDirs;
    auto noteStart = [&](HWND) { startDirs.push_back(currentDirectory()); };
    m_user.expectDialogCaption("File Open")
        .run(noteStart)
        .setText(1152, "C:\\lists")
        .click(IDOK)
        .setText(1152, "a.omb")
        .click(IDOK);
    command(ID_FILE_OPEN);
    m_user.verify();
    EXPECT_EQ(upper(currentDirectory()), "C:\\LISTS");
    EXPECT_EQ(windowText(frame()), "Ombrelo - A.OMB");
    EXPECT_EQ(entries(), std::vector<std::string> { "C:\\A.WAV" });

    m_user.expectDialogCaption("File Open")
        .run(noteStart)
        .setText(1152, "C:\\other")
        .click(IDOK)
        .setText(1152, "b.omb")
        .click(IDOK);
    command(ID_FILE_OPEN);
    m_user.verify();
    EXPECT_EQ(upper(currentDirectory()), "C:\\OTHER");
    EXPECT_EQ(std::string(document()->GetTitle()), "B.OMB");

    EXPECT_EQ(startDirs, (std::vector<std::string> { programDirectory(), programDirectory() }));
}

TEST_F(PlayerTest, SaveAsStartsInTheProgramDirectoryAndLeavesTheChosenOne)
{
    // The file is there to bring the directory into being, so that the dialog can change to it.
    writeFile("saved/keep.txt", "");
    startPlayer();
    document()->m_strPlayList = "C:\\A.WAV\r\n";

    std::string startDir;
    m_user.expectDialogCaption("File Save As")
        .run([&](HWND) { startDir = currentDirectory(); })
        .setText(1152, "C:\\saved")
        .click(IDOK)
        .setText(1152, "b.omb")
        .click(IDOK);
    command(ID_FILE_SAVE_AS);
    m_user.verify();
    EXPECT_EQ(startDir, programDirectory());
    EXPECT_EQ(upper(currentDirectory()), "C:\\SAVED");
    EXPECT_EQ(readFile("saved/b.omb"), "C:\\A.WAV\r\n");
    EXPECT_EQ(std::string(document()->GetTitle()), "B.OMB");

    // Saving again goes to the file without a dialog and leaves the
    // directory alone.
    writeFile("lists/keep.txt", "");
    ::_chdir("C:\\lists");
    // The text is changed so that the second save can be told from the first by the file's
    // content.
    document()->m_strPlayList += "C:\\B.WAV\r\n";
    command(ID_FILE_SAVE);
    EXPECT_EQ(upper(currentDirectory()), "C:\\LISTS");
    // C:\LISTS is current, yet the file in C:\SAVED is rewritten: the document keeps the full path
    // and does not depend on the current directory.
    EXPECT_EQ(readFile("saved/b.omb"), "C:\\A.WAV\r\nC:\\B.WAV\r\n");
}

TEST_F(PlayerTest, SaveAsOfAnOpenedPlayListProposesItsNameInTheProgramDirectory)
{
    std::string path = writeFile("lists/mine.omb", "C:\\A.WAV\r\n");
    startPlayer();
    ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    ::_chdir("C:\\lists");

    std::string startDir;
    // The name is proposed without its directory. The current directory and that of the opened
    // file are both C:\lists, so a start in the program's directory cannot come from either of
    // them.
    m_user.expectDialogCaption("File Save As")
        .run([&](HWND) { startDir = currentDirectory(); })
        .expectText(1152, "mine.omb")
        .click(IDCANCEL);
    command(ID_FILE_SAVE_AS);
    m_user.verify();
    EXPECT_EQ(startDir, programDirectory());
}

TEST_F(PlayerTest, FirstSaveOfANewPlayListAsksForANameInTheProgramDirectory)
{
    writeFile("saved/keep.txt", "");
    startPlayer();
    document()->m_strPlayList = "C:\\A.WAV\r\n";
    document()->SetModifiedFlag();

    std::string startDir;
    // Directory and name are given in one text, so a single OK is enough here.
    m_user.expectDialogCaption("File Save As")
        .run([&](HWND) { startDir = currentDirectory(); })
        .setText(1152, "C:\\saved\\new")
        .click(IDOK);
    // A new play list has no path yet, so Save has to ask for one just as Save As does.
    command(ID_FILE_SAVE);
    m_user.verify();
    EXPECT_EQ(startDir, programDirectory());
    // The document string's extension is added to a bare name.
    EXPECT_EQ(readFile("saved/new.omb"), "C:\\A.WAV\r\n");
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(windowText(frame()), "Ombrelo - NEW.OMB");
}

TEST_F(PlayerTest, RecentFilesSurviveARestartAndOpenWithoutChangingDirectory)
{
    std::string first = writeFile("lists/first.omb", "C:\\1.WAV\r\n");
    std::string second = writeFile("lists/second.omb", "C:\\2.WAV\r\n");
    startPlayer();
    ASSERT_NE(m_app->OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile(second.c_str()), nullptr);
    exitPlayer();

    startPlayer();
    EXPECT_EQ(upper(std::string(m_app->GetRecentFile(0).view())), upper(second));
    EXPECT_EQ(upper(std::string(m_app->GetRecentFile(1).view())), upper(first));
    EXPECT_TRUE(m_app->GetRecentFile(2).IsEmpty());
    // The entries took the place of the menu's placeholder.
    char szItem[260] = {};
    ::GetMenuString(::GetMenu(frame()->GetSafeHwnd()), ID_FILE_MRU_FILE1, szItem, sizeof szItem, MF_BYCOMMAND);
    EXPECT_EQ(upper(szItem), upper("&1 " + second));

    ::_chdir("C:\\");
    command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(std::string(document()->GetTitle()), "FIRST.OMB");
    EXPECT_EQ(entries(), std::vector<std::string> { "C:\\1.WAV" });
    EXPECT_EQ(currentDirectory(), "C:\\");
}

TEST_F(PlayerTest, AProfileThatIsAFifoIsLeftAloneAndThePlayerStarts)
{
    startPlayer();
    const auto profile = platform::dos::resolveDosPath(m_app->m_pszProfileName);
    ASSERT_TRUE(profile);
    exitPlayer();
    std::filesystem::remove(profile->linuxPath);
    ASSERT_EQ(::mkfifo(profile->linuxPath.c_str(), 0600), 0); // nobody writes it

    startPlayer();
    EXPECT_TRUE(frame()->IsWindowVisible());
    EXPECT_TRUE(m_app->GetRecentFile(0).IsEmpty());
    ASSERT_NE(m_app->OpenDocumentFile(writeFile("list.omb", "C:\\A.WAV\r\n").c_str()), nullptr);
    exitPlayer();
    struct stat info;
    ASSERT_EQ(::lstat(profile->linuxPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

class HelpTest : public PlayerTest {
protected:
    // The program's help file is the one the build puts on the disk.
    void startWithHelp()
    {
        // The application object must exist before its help path can be set below.
        startPlayer();
        auto path = platform::dos::linuxToDosPath(std::string(std::getenv("OMBRELO_DISK_DIR")) + "/ombrelo.hlp");
        ASSERT_TRUE(path);
        // The application is given a bare pointer to this text, so it is kept in a member; a local
        // string would be gone when help is asked for.
        m_strHelp = path.value();
        m_app->m_pszHelpFilePath = m_strHelp.c_str();
    }

    platform::help::testing::HelpViewerState viewer() const
    {
        auto states = platform::help::testing::helpViewerStates();
        return states.empty() ? platform::help::testing::HelpViewerState {} : states.back();
    }

    std::string m_strHelp;
};

TEST_F(HelpTest, F1ShowsTheMainWindowAndIndexTheContents)
{
    startWithHelp();
    command(ID_HELP);
    // With no dialog up the context is that of the main frame: its resource number added to the
    // base for resources.
    EXPECT_EQ(viewer().context, HID_BASE_RESOURCE + IDR_MAINFRAME);
    EXPECT_EQ(viewer().topicTitle, "The Ombrelo window");
    EXPECT_TRUE(viewer().notice.empty());

    command(ID_HELP_INDEX);
    EXPECT_EQ(viewer().topicTitle, "Ombrelo Help Contents");
}

TEST_F(HelpTest, F1InADialogShowsItsTopic)
{
    startWithHelp();
    const struct {
        UINT nCommand;
        UINT nTemplate;
        const char* title;
    } cases[] = {
        { ID_APP_ABOUT, IDD_ABOUTBOX, "About Ombrelo" },
        { ID_PLAYLIST_SEARCH, IDD_SEARCH, "Search" },
    };
    for (const auto& c : cases) {
        std::string titleWhileUp;
        m_user.expectDialog(c.nTemplate)
            .run([&](HWND) {
                MSG msg {};
                msg.hwnd = ::GetFocus();
                msg.message = WM_KEYDOWN;
                msg.wParam = VK_F1;
                EXPECT_TRUE(m_app->PreTranslateMessage(&msg));
                titleWhileUp = viewer().topicTitle;
                EXPECT_TRUE(viewer().notice.empty()) << viewer().notice;
            })
            .end(IDCANCEL);
        command(c.nCommand);
        m_user.verify();
        EXPECT_EQ(titleWhileUp, c.title);
    }
}

} // namespace
