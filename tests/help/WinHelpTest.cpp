#include "HelpViewerSet.h"
#include "help/testing/HelpTesting.h"
#include "dos/testing/TempDrives.h"
#include "help/winhelp.h"
#include "user/qtbridge.h"
#include "user/user.h"

#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform::help;
using platform::help::testing::clickHelpLink;
using platform::help::testing::HelpViewerState;
using platform::help::testing::helpViewerStates;
using platform::help::testing::pressHelpBack;

namespace {

// Holds no viewer itself, only what is needed to ask for one. m_window is a member, so it is still
// alive when TearDown closes the viewers opened on its behalf.
class HelpViewerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Quitting concerns all viewers, so it takes no file, name or window. It also runs after
        // tests that have already closed theirs, so a quit with nothing open has to work too.
        runHelpCommand({}, {}, HELP_QUIT, 0, nullptr);
        EXPECT_TRUE(helpViewerStates().empty());
    }

    // The program window that asks for help.
    BOOL help(const std::filesystem::path& file, const std::string& fileName, UINT command, DWORD data)
    {
        return runHelpCommand(file, fileName, command, data, &m_window);
    }

    // Marks the test as failed unless exactly one viewer is open. With none it returns a default
    // state instead of calling front() on an empty vector, so the checks that follow still run.
    // EXPECT is used because ASSERT works only in functions that return void.
    static HelpViewerState only()
    {
        const std::vector<HelpViewerState> states = helpViewerStates();
        EXPECT_EQ(states.size(), 1u);
        return states.empty() ? HelpViewerState {} : states.front();
    }

    // The name a viewer goes by. clickHelpLink and pressHelpBack pick the viewer with it, while
    // the content comes from the host path passed beside it, so nothing has to exist under this
    // DOS path.
    const std::string m_name = "C:\\OMBRELO\\SAMPLE.HLP";
    QWidget m_window;
};

} // namespace

TEST_F(HelpViewerTest, ContextOpensThatTopic)
{
    // 0x2000D is 131085 in decimal, the topic that the link in a later test names as
    // "topic:131085".
    EXPECT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_CONTEXT, 0x2000D));
    const HelpViewerState state = only();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.fileName, m_name);
    EXPECT_EQ(state.context, 0x2000Du);
    EXPECT_EQ(state.topicTitle, "Searching for files");
    EXPECT_NE(state.text.find("Choose a directory"), std::string::npos);
    EXPECT_EQ(state.caption, "Sample Help");
    EXPECT_TRUE(state.notice.empty());
}

TEST_F(HelpViewerTest, IndexAndUnknownContextShowTheContents)
{
    EXPECT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_INDEX, 0));
    EXPECT_EQ(only().context, 0x10000u);
    EXPECT_TRUE(only().notice.empty());

    // 0x10068 is 65640 in decimal, the number the notice has to mention. The call still succeeds
    // and falls back to 0x10000, the topic that HELP_INDEX shows.
    EXPECT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_CONTEXT, 0x10068));
    EXPECT_EQ(only().context, 0x10000u);
    EXPECT_NE(only().notice.find("65640"), std::string::npos) << only().notice;
}

TEST_F(HelpViewerTest, HelpOnHelpNeedsNoFile)
{
    // The path leads nowhere, so success shows that this command does not depend on the file. The
    // text belongs to no topic of a file, hence the missing context.
    EXPECT_TRUE(help("no-such-dir/none.hlp", m_name, HELP_HELPONHELP, 0));
    const HelpViewerState state = only();
    EXPECT_TRUE(state.visible);
    EXPECT_FALSE(state.context.has_value());
    EXPECT_EQ(state.topicTitle, "How to Use Help");
    EXPECT_NE(state.text.find("Back"), std::string::npos);
}

TEST_F(HelpViewerTest, LinksMoveInsideTheFileAndBackReturns)
{
    ASSERT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_INDEX, 0));
    EXPECT_TRUE(clickHelpLink(m_name, "topic:131085"));
    EXPECT_EQ(only().context, 131085u);
    // The web link returns true as well, so the result does not tell whether the viewer moved; the
    // unchanged context does.
    EXPECT_TRUE(clickHelpLink(m_name, "http://example.invalid/"));
    EXPECT_EQ(only().context, 131085u);
    // One step back leads from 131085 to 0x10000 and a second finds nothing, so the web link left
    // no entry in the history either.
    EXPECT_TRUE(pressHelpBack(m_name));
    EXPECT_EQ(only().context, 0x10000u);
    EXPECT_FALSE(pressHelpBack(m_name));
    EXPECT_FALSE(clickHelpLink("C:\\OTHER.HLP", "topic:1"));
}

TEST_F(HelpViewerTest, OneViewerPerFileAndQuitClosesThemAll)
{
    const std::filesystem::path copy = std::filesystem::current_path() / "copy.hlp";
    // Overwriting lets the test run again in a directory where an earlier run left its copy.
    std::filesystem::copy_file(SAMPLE_HELP_FILE, copy, std::filesystem::copy_options::overwrite_existing);

    EXPECT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_INDEX, 0));
    // The same file and name with another topic has to reuse the open viewer, so the count stays
    // at 1 until the copy is opened.
    EXPECT_TRUE(help(SAMPLE_HELP_FILE, m_name, HELP_CONTEXT, 131085));
    EXPECT_EQ(helpViewerStates().size(), 1u);
    EXPECT_TRUE(help(copy, "C:\\COPY.HLP", HELP_INDEX, 0));
    EXPECT_EQ(helpViewerStates().size(), 2u);

    EXPECT_TRUE(help({}, {}, HELP_QUIT, 0));
    EXPECT_TRUE(helpViewerStates().empty());
}

TEST_F(HelpViewerTest, UnreadableFileFailsAndSaysWhy)
{
    // The inner scope closes the stream, which puts the text on disk before the viewer reads it.
    const std::filesystem::path bad = std::filesystem::current_path() / "bad.hlp";
    {
        std::ofstream out(bad, std::ios::trunc);
        out << "not a help file\n";
    }
    struct Case {
        std::filesystem::path file;
        UINT command;
    };
    const Case cases[] = {
        { "no-such-dir/none.hlp", HELP_CONTEXT },
        { bad, HELP_INDEX },
    };
    for (const Case& c : cases) {
        // The call fails, yet a visible viewer opens to explain it. Its text names the file as the
        // program knows it, by m_name, not by the host path.
        EXPECT_FALSE(help(c.file, m_name, c.command, 1)) << c.file;
        const HelpViewerState state = only();
        EXPECT_TRUE(state.visible);
        EXPECT_FALSE(state.context.has_value());
        EXPECT_NE(state.text.find(m_name), std::string::npos) << state.text;
        // Both cases use the same name, so a viewer left over from the first would hide that the
        // second opened none.
        help({}, {}, HELP_QUIT, 0);
    }
}

TEST_F(HelpViewerTest, UnknownCommandFails)
{
    // The file is good, so only the command can be the reason for the failure. Unlike an
    // unreadable file, it opens no viewer.
    EXPECT_FALSE(help(SAMPLE_HELP_FILE, m_name, 0x0105, 0));
    EXPECT_TRUE(helpViewerStates().empty());
}

TEST_F(HelpViewerTest, ChangedFileIsReadAgain)
{
    const std::filesystem::path file = std::filesystem::current_path() / "changing.hlp";
    {
        std::ofstream out(file, std::ios::trunc);
        out << "OMBRELO-HELP 1\n[topic 1 Old]\n";
    }
    // The first version has only topic 1 and the second only topic 2, so the title "New" can come
    // only from reading the file again.
    ASSERT_TRUE(help(file, m_name, HELP_CONTEXT, 1));
    EXPECT_EQ(only().topicTitle, "Old");
    {
        std::ofstream out(file, std::ios::trunc);
        out << "OMBRELO-HELP 1\n[topic 2 New]\n";
    }
    // Both writes may fall within one tick of the file clock. Moving the time five seconds ahead
    // makes the change visible in the timestamp.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    ASSERT_TRUE(help(file, m_name, HELP_CONTEXT, 2));
    EXPECT_EQ(only().topicTitle, "New");
    EXPECT_FALSE(pressHelpBack(m_name)); // topic 1 is gone with the old file
}

namespace {

LRESULT plainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A top-level window; with an owner, one it owns, as a dialog is.
HWND createTopLevel(const char* title, HWND owner = 0)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = &plainWindowProc;
    wc.lpszClassName = "HelpTestWindow";
    // Runs for every window created. The result is not checked, because in the Windows API
    // registering a name again fails and leaves the first class usable.
    RegisterClass(&wc);
    // With WS_POPUP instead of WS_CHILD, the handle given to CreateWindow is an owner and not a
    // parent, so the dialog remains a top-level window.
    const DWORD style = owner != 0 ? WS_POPUP | WS_CAPTION : WS_OVERLAPPED | WS_CAPTION;
    return CreateWindow("HelpTestWindow", title, style, 0, 0, 200, 100, owner, 0, 0, nullptr);
}

} // namespace

// The program names its help file by a DOS path, in whatever case.
TEST_F(HelpViewerTest, WinHelpFindsTheFileByItsDosPath)
{
    platform::dos::testing::TempDrives drives("C");
    // The names on disk are lower case and WinHelp gets upper case, so the file is found only if
    // the lookup ignores case. The viewer keeps the caller's spelling.
    std::filesystem::create_directories(drives.linuxPath('C', "ombrelo"));
    std::filesystem::copy_file(SAMPLE_HELP_FILE, drives.linuxPath('C', "ombrelo/ombrelo.hlp"));

    const HWND main = createTopLevel("Main");
    ASSERT_NE(main, 0);

    EXPECT_TRUE(WinHelp(main, "C:\\OMBRELO\\OMBRELO.HLP", HELP_CONTEXT, 0x2000D));
    EXPECT_EQ(only().context, 0x2000Du);
    EXPECT_EQ(only().fileName, "C:\\OMBRELO\\OMBRELO.HLP");
    // The missing file gets a viewer of its own for the failure text, beside the one already open,
    // which makes two.
    EXPECT_FALSE(WinHelp(main, "C:\\OMBRELO\\MISSING.HLP", HELP_INDEX, 0));
    EXPECT_EQ(helpViewerStates().size(), 2u);
    EXPECT_TRUE(WinHelp(main, nullptr, HELP_QUIT, 0));
    EXPECT_TRUE(helpViewerStates().empty());
    // Help is always for a window of the program.
    EXPECT_FALSE(WinHelp(0, "C:\\OMBRELO\\OMBRELO.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(helpViewerStates().empty());
    DestroyWindow(main);
}

// Help belongs to the main window: a dialog that asks for it shows it in the
// main window's help window, which stays when the dialog closes and closes
// with the main window.
TEST_F(HelpViewerTest, ClosesWithTheMainWindowNotWithTheDialogThatAsked)
{
    platform::dos::testing::TempDrives drives("C");
    std::filesystem::copy_file(SAMPLE_HELP_FILE, drives.linuxPath('C', "OMBRELO.HLP"));
    const HWND main = createTopLevel("Main");
    ASSERT_NE(main, 0);
    const HWND dialog = createTopLevel("Dialog", main);
    ASSERT_NE(dialog, 0);

    // The dialog asks first, so the viewer is opened at its request; the main window then has to
    // get that same viewer and not a second one.
    EXPECT_TRUE(WinHelp(dialog, "C:\\OMBRELO.HLP", HELP_CONTEXT, 131085));
    EXPECT_TRUE(WinHelp(main, "C:\\OMBRELO.HLP", HELP_INDEX, 0));
    ASSERT_EQ(helpViewerStates().size(), 1u);
    // Makes the dialog the last to ask before it goes. The context 131085 afterwards shows that
    // the viewer was kept as it was.
    EXPECT_TRUE(WinHelp(dialog, "C:\\OMBRELO.HLP", HELP_CONTEXT, 131085));
    DestroyWindow(dialog);
    // Closing may still be waiting in the message queue, and a count taken before it has run would
    // prove nothing.
    platform::user::processPendingMessages();
    ASSERT_EQ(helpViewerStates().size(), 1u);
    EXPECT_EQ(only().context, 131085u);
    DestroyWindow(main);
    platform::user::processPendingMessages();
    EXPECT_TRUE(helpViewerStates().empty());
}

// The help window is the program's: it shows the icon of the window that
// asked for help.
TEST_F(HelpViewerTest, ShowsTheIconOfTheWindowThatAsked)
{
    platform::dos::testing::TempDrives drives("C");
    std::filesystem::copy_file(SAMPLE_HELP_FILE, drives.linuxPath('C', "OMBRELO.HLP"));
    const HWND main = createTopLevel("Main");
    ASSERT_NE(main, 0);
    SetWindowIcon(main, LoadIcon(0, IDI_APPLICATION));
    const QIcon icon = platform::user::widgetOf(main)->window()->windowIcon();
    // Two windows without an icon could compare equal below, so the test first makes sure there is
    // one.
    ASSERT_FALSE(icon.isNull());

    EXPECT_TRUE(WinHelp(main, "C:\\OMBRELO.HLP", HELP_INDEX, 0));
    // QIcon has no equality operator; equal cache keys show that both are copies of one icon.
    EXPECT_EQ(only().iconKey, icon.cacheKey());
    DestroyWindow(main);
    platform::user::processPendingMessages();
}
