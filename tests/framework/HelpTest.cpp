#include "ProgramFixture.h"

#include "commdlg/commdlg.h"
#include "dos/dos.h"
#include "help/testing/HelpTesting.h"
#include "user/loop.h"
#include "user/qtbridge.h"
#include "user/testing/ScriptedUser.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <fstream>
#include <optional>

using platform::user::testing::ScriptedUser;

namespace {

// F1 as it reaches the program, in the window that has the focus.
BOOL pressF1(CWinApp& app)
{
    MSG msg {};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    // A nonzero result means the key was consumed as a help request; FALSE leaves it to be
    // dispatched like any other key.
    return app.PreTranslateMessage(&msg);
}

class Help : public SampleProgram {
protected:
    void SetUp() override
    {
        // The help file beside the program file, with the topics asked for.
        ASSERT_EQ(_mkdir("C:\\SAMPLE"), 0);
        // The topic numbers follow the framework's scheme of base plus ID: Open is 0x10000 for
        // commands plus 0xE101 for ID_FILE_OPEN, which gives 0x1E101.
        std::ofstream(m_drives.linuxPath('C', "SAMPLE/SAMPLE.HLP"), std::ios::binary)
            << "OMBRELO-HELP 1\n"
               "title Sample Help\n"
               "[topic 0x10000 Contents]\n<p>contents</p>\n"
               "[topic 0x20002 Main window]\n<p>main window</p>\n"
               "[topic 0x2000D Find]\n<p>find</p>\n"
               "[topic 0x1E101 Open]\n<p>open</p>\n"
               "[topic 0x1E100 New]\n<p>new</p>\n"
               "[topic 0x10082 Apply]\n<p>apply</p>\n"
               "[topic 0x1E801 Status bar]\n<p>status bar</p>\n"
               "[topic 0x3F105 File too large]\n<p>too large</p>\n"
               "[topic 0x20064 About]\n<p>about</p>\n"
               "[topic 0x20600 Find dialog]\n<p>find dialog</p>\n"
               "[topic 0x27004 Open dialog]\n<p>open dialog</p>\n"
               "[topic 0x27005 Save As dialog]\n<p>save as dialog</p>\n";
        // Runs last so that the help file is in place before the program is set up; m_drives must
        // therefore be usable before this call.
        SampleProgram::SetUp();
    }

    // The context the sample's help viewer shows, when it shows one.
    static std::optional<DWORD> shownContext()
    {
        for (const auto& state : platform::help::testing::helpViewerStates()) {
            // A viewer can be listed without being visible, so both its visibility and its file
            // are tested.
            if (state.visible && state.fileName == "C:\\SAMPLE\\SAMPLE.HLP")
                return state.context;
        }
        // An empty optional equals no number, so a test that expects a context fails when no
        // viewer shows the sample's file.
        return std::nullopt;
    }

    static bool helpShown()
    {
        // Unlike shownContext, this accepts a viewer on whatever file, so it also notices help
        // opened from the wrong one.
        for (const auto& state : platform::help::testing::helpViewerStates()) {
            if (state.visible)
                return true;
        }
        return false;
    }

    static void click(HWND hWnd)
    {
        QWidget* widget = platform::user::widgetOf(hWnd);
        QPoint centre = widget->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
};

TEST_F(Help, F1OpensTheMainWindowsTopic)
{
    // With no menu item highlighted and help mode off, the command falls back to the topic of the
    // frame's own resource.
    m_run->Command(ID_HELP);
    EXPECT_EQ(shownContext(), HID_BASE_RESOURCE + IDR_MAINFRAME);
}

TEST_F(Help, TheF1KeyIsTheFramesAccelerator)
{
    MSG msg;
    msg.hwnd = ::GetDlgItem(view()->m_hWnd, IDC_NAME); // a key in the form's edit
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    EXPECT_TRUE(m_app->PreTranslateMessage(&msg));
    EXPECT_EQ(shownContext(), HID_BASE_RESOURCE + IDR_MAINFRAME);
}

TEST_F(Help, F1OnAHighlightedMenuItemOpensTheCommandsTopic)
{
    // The frame learns of the highlighted item from WM_MENUSELECT, sent here in its 16-bit layout:
    // the ID in wParam, the flags and menu packed into lParam.
    HWND hFrame = frame()->m_hWnd;
    ::SendMessage(hFrame, WM_MENUSELECT, ID_FILE_OPEN, MAKELPARAM(MF_STRING, ::GetMenu(hFrame)));
    m_run->Command(ID_HELP);
    EXPECT_EQ(shownContext(), HID_BASE_COMMAND + ID_FILE_OPEN);
}

TEST_F(Help, IndexShowsTheContentsTopic)
{
    m_run->Command(ID_HELP_INDEX);
    // This is the number of the Contents topic in the fixture's help file.
    EXPECT_EQ(shownContext(), 0x10000u);
}

TEST_F(Help, TheFindDialogsHelpButtonOpensItsContextAndTheDialogStays)
{
    ScriptedUser user;
    // The help button must not end the dialog: the next step finds it still visible, and Cancel
    // then closes it.
    user.expectDialog(IDD_FIND)
        .click(pshHelp)
        .run([](HWND hDlg) { EXPECT_TRUE(::IsWindowVisible(hDlg)); })
        .click(IDCANCEL);
    m_run->Command(ID_NOTES_FIND);
    // The button has its own context constant, while F1 in the same dialog is expected to give
    // HID_BASE_RESOURCE + IDD_FIND.
    EXPECT_EQ(shownContext(), kFindHelpContext);
}

TEST_F(Help, HelpModeShowsItsTextAndTheNextClickOpensTheControlsTopic)
{
    HCURSOR hcurBefore = ::GetCursor();
    m_run->Command(ID_CONTEXT_HELP);
    ASSERT_TRUE(frame()->IsHelpMode());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(0, IDC_HELP));
    CStatusBar* pBar = statusBar();
    EXPECT_EQ(pBar->GetPaneText(0), "Select an object on which to get Help");
    m_run->Idle();
    EXPECT_EQ(pBar->GetPaneText(0), "Select an object on which to get Help");

    click(::GetDlgItem(view()->m_hWnd, IDC_APPLY));
    EXPECT_EQ(shownContext(), HID_BASE_COMMAND + IDC_APPLY);
    EXPECT_FALSE(frame()->IsHelpMode());
    EXPECT_EQ(::GetCursor(), hcurBefore);
    EXPECT_TRUE(sampleLog().empty()); // the click did not press the button
    m_run->Idle();
    EXPECT_EQ(pBar->GetPaneText(0), "For Help, press F1");
}

TEST_F(Help, InHelpModeTheStatusBarOpensItsOwnTopicAndTheFormsBackgroundTheFrames)
{
    // The status bar's window ID leads to a topic of its own; the form's background is expected to
    // give the frame's topic instead.
    const struct {
        const char* what;
        HWND hWnd;
        DWORD dwContext;
    } cases[] = {
        { "status bar", statusBar()->m_hWnd, HID_BASE_COMMAND + AFX_IDW_STATUS_BAR },
        { "form", view()->m_hWnd, HID_BASE_RESOURCE + IDR_MAINFRAME },
    };
    for (const auto& c : cases) {
        // A click ends help mode, so the mode is entered anew for each case.
        m_run->Command(ID_CONTEXT_HELP);
        click(c.hWnd);
        EXPECT_EQ(shownContext(), c.dwContext) << c.what;
        EXPECT_FALSE(frame()->IsHelpMode()) << c.what;
    }
}

TEST_F(Help, AMenuCommandInHelpModeOpensItsTopicInsteadOfRunning)
{
    // Serves as a witness: if New had run, this text would not remain.
    document()->m_strText = "stays";
    m_run->Command(ID_CONTEXT_HELP);
    m_run->Command(ID_FILE_NEW);
    EXPECT_EQ(shownContext(), HID_BASE_COMMAND + ID_FILE_NEW);
    EXPECT_EQ(document()->m_strText, "stays");
    EXPECT_FALSE(frame()->IsHelpMode());
}

TEST_F(Help, EscapeLeavesHelpMode)
{
    m_run->Command(ID_CONTEXT_HELP);
    MSG msg;
    msg.hwnd = view()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // TRUE means that Escape was consumed by leaving the mode; no viewer may open as a side
    // effect.
    EXPECT_TRUE(m_app->PreTranslateMessage(&msg));
    EXPECT_FALSE(frame()->IsHelpMode());
    EXPECT_FALSE(helpShown());
}

TEST_F(Help, F1InAMessageBoxOpensTheMessagesTopic)
{
    // The box is shown as a window; while its loop runs, F1 is pressed in it
    // and then the box is closed.
    platform::user::setMessageBoxHook(
        [](HWND, const std::string&, const std::string&, UINT) -> std::optional<int> { return std::nullopt; });
    // Filled in by the hook while AfxMessageBox is still running, which separates help opened over
    // the box from help opened after it closed.
    std::optional<DWORD> contextWhileUp;
    platform::user::setModalHook([&](HWND hBox, UINT) {
        MSG msg;
        msg.hwnd = hBox;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_F1;
        EXPECT_TRUE(m_app->PreTranslateMessage(&msg));
        contextWhileUp = shownContext();
        ::SendMessage(hBox, WM_COMMAND, IDOK, 0);
    });
    AfxMessageBox(AFX_IDP_FILE_TOO_LARGE);
    // Both hooks outlive this test unless reset, and the modal hook refers to a local variable by
    // reference, so they are removed before the test returns.
    platform::user::setModalHook(nullptr);
    platform::user::setMessageBoxHook(nullptr);
    EXPECT_EQ(contextWhileUp, HID_BASE_PROMPT + AFX_IDP_FILE_TOO_LARGE);
    // The prompt's context applies only while its box is up and must be back at zero afterwards.
    EXPECT_EQ(m_app->m_dwPromptContext, 0u);
}

// A dialog's help is that of its template's resource number; the
// framework's own Open and Save As dialogs go by the framework's numbers.
TEST_F(Help, F1InADialogOpensTheDialogsTopicAndTheDialogStays)
{
    // Open and Save As share the template FILEOPENORD yet expect different topics, so the template
    // number alone cannot decide the context for them.
    const struct {
        const char* what;
        UINT nCommand;
        UINT nTemplate;
        DWORD dwContext;
    } cases[] = {
        { "About box", ID_APP_ABOUT, IDD_ABOUTBOX, HID_BASE_RESOURCE + IDD_ABOUTBOX },
        { "Find, a file dialog on its own template", ID_NOTES_FIND, IDD_FIND, HID_BASE_RESOURCE + IDD_FIND },
        { "Open", ID_FILE_OPEN, FILEOPENORD, HID_BASE_RESOURCE + AFX_IDD_FILEOPEN },
        { "Save As", ID_FILE_SAVE_AS, FILEOPENORD, HID_BASE_RESOURCE + AFX_IDD_FILESAVE },
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that no result carries over; as the expected contexts
        // differ, a viewer still showing the previous case's topic would fail as well.
        std::optional<DWORD> contextWhileUp;
        bool stays = false;
        {
            ScriptedUser user;
            user.expectDialog(c.nTemplate)
                .run([&](HWND hDlg) {
                    // pressF1 addresses the window with the focus, so without one the key would
                    // not be tested in the dialog at all.
                    ASSERT_NE(::GetFocus(), 0) << c.what;
                    EXPECT_TRUE(pressF1(*m_app)) << c.what;
                    contextWhileUp = shownContext();
                    stays = ::IsWindowVisible(hDlg) != FALSE;
                })
                .end(IDCANCEL);
            m_run->Command(c.nCommand);
        }
        EXPECT_EQ(contextWhileUp, c.dwContext) << c.what;
        EXPECT_TRUE(stays) << c.what;
        // Read once more after the dialog has closed, since the viewer must outlive it.
        EXPECT_EQ(shownContext(), c.dwContext) << c.what << ": the help window went with the dialog";
    }
}

// A message box without a help context of its own gives the program's
// default help: the contents.
TEST_F(Help, F1InAMessageBoxWithoutAHelpContextOpensTheContents)
{
    platform::user::setMessageBoxHook(
        [](HWND, const std::string&, const std::string&, UINT) -> std::optional<int> { return std::nullopt; });
    std::optional<DWORD> contextWhileUp;
    platform::user::setModalHook([&](HWND hBox, UINT) {
        EXPECT_TRUE(pressF1(*m_app));
        contextWhileUp = shownContext();
        ::SendMessage(hBox, WM_COMMAND, IDOK, 0);
    });
    // The final 0 is the help ID, so the box brings no context of its own.
    AfxMessageBox("A message without help of its own.", MB_OK, 0);
    platform::user::setModalHook(nullptr);
    platform::user::setMessageBoxHook(nullptr);
    EXPECT_EQ(contextWhileUp, 0x10000u);
}

TEST_F(Help, TheHelpWindowClosesWithTheProgram)
{
    m_run->Command(ID_HELP_INDEX);
    // Asserted first, because the closing check would otherwise pass with a viewer that never
    // opened.
    ASSERT_TRUE(helpShown());
    EXPECT_EQ(m_run->Exit(), 0);
    EXPECT_FALSE(helpShown());
}

// The sample without its help file.
class NoHelpFile : public SampleProgram {};

// A program that has no help file opens none from its dialogs: F1 there is
// a key like any other.
TEST_F(NoHelpFile, F1InADialogOpensNoHelp)
{
    ScriptedUser user;
    user.expectDialog(IDD_ABOUTBOX).run([&](HWND) { EXPECT_FALSE(pressF1(*m_app)); }).end(IDOK);
    m_run->Command(ID_APP_ABOUT);
    user.verify();
    EXPECT_TRUE(platform::help::testing::helpViewerStates().empty());
}

} // namespace
