#include "ProgramFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontMetrics>
#include <QWidget>

#include "user/qtbridge.h"

namespace {

using StatusBar = SampleProgram;

TEST_F(StatusBar, PanesAreSizedByTheirStringsAndShowThemUntilUpdated)
{
    CStatusBar* pBar = statusBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pBar->GetCount(), 2);
    EXPECT_EQ(pBar->GetItemID(0), ID_SEPARATOR);
    EXPECT_EQ(pBar->GetItemID(1), ID_INDICATOR_LENGTH);
    EXPECT_EQ(pBar->GetPaneText(1), "99999 bytes");

    QFontMetrics metrics(platform::user::widgetOf(pBar->m_hWnd)->font());
    int cxSizing = metrics.horizontalAdvance("99999 bytes");
    EXPECT_GE(pBar->GetPaneWidth(1), cxSizing);
    EXPECT_LT(pBar->GetPaneWidth(1), cxSizing + 20);
    // The message pane takes the rest of the bar.
    RECT rcBar;
    pBar->GetClientRect(&rcBar);
    EXPECT_GT(pBar->GetPaneWidth(0), rcBar.right - pBar->GetPaneWidth(1) - 30);

    // The bar sits at the bottom of the frame, below the view.
    RECT rcFrame;
    frame()->GetClientRect(&rcFrame);
    RECT rcView;
    view()->GetWindowRect(&rcView);
    POINT barTopLeft { 0, 0 };
    ::ClientToScreen(pBar->m_hWnd, &barTopLeft);
    EXPECT_EQ(barTopLeft.y, rcView.bottom);
    EXPECT_EQ(rcBar.bottom, pBar->GetHeight());
}

TEST_F(StatusBar, IdleTimeShowsTheIdleTextAndUpdatesPanes)
{
    CStatusBar* pBar = statusBar();
    m_run->Idle();
    EXPECT_EQ(pBar->GetPaneText(0), "For Help, press F1");
    EXPECT_EQ(pBar->GetPaneText(1), "0 bytes");
    EXPECT_TRUE(pBar->IsPaneEnabled(1));

    document()->m_strText = "twelve bytes";
    EXPECT_EQ(pBar->GetPaneText(1), "0 bytes"); // nothing changes outside idle time
    m_run->Idle();
    EXPECT_EQ(pBar->GetPaneText(1), "12 bytes");
}

TEST_F(StatusBar, ScreenReadersSeeAStatusBarOfPanesWithTheirTexts)
{
    CStatusBar* pBar = statusBar();
    m_run->Idle();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(platform::user::widgetOf(pBar->m_hWnd));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    ASSERT_EQ(bar->childCount(), 2);
    QAccessibleInterface* message = bar->child(0);
    QAccessibleInterface* length = bar->child(1);
    EXPECT_EQ(message->role(), QAccessible::StaticText);
    EXPECT_EQ(message->text(QAccessible::Name), QStringLiteral("For Help, press F1"));
    EXPECT_EQ(length->text(QAccessible::Name), QStringLiteral("0 bytes"));
    EXPECT_EQ(message->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(length), 1);
    // The panes lie side by side within the bar.
    EXPECT_TRUE(bar->rect().contains(length->rect()));
    EXPECT_LT(message->rect().right(), length->rect().left());

    ::SendMessage(frame()->m_hWnd, WM_MENUSELECT, ID_FILE_NEW, MAKELPARAM(MF_STRING, ::GetMenu(frame()->m_hWnd)));
    EXPECT_EQ(message->text(QAccessible::Name), QStringLiteral("Create new notes"));
    pBar->EnablePane(1, FALSE);
    EXPECT_EQ(length->text(QAccessible::Name), QString()); // a disabled pane shows nothing
}

TEST_F(StatusBar, MenuPromptsReplaceTheIdleTextWhileTheMenuIsOpen)
{
    CStatusBar* pBar = statusBar();
    HWND hFrame = frame()->m_hWnd;
    HMENU hMenu = ::GetMenu(hFrame);
    m_run->Idle();

    struct PromptCase {
        UINT nItem;
        UINT nFlags;
        const char* text;
    };
    const PromptCase cases[] = {
        { ID_FILE_NEW, MF_STRING, "Create new notes" },
        { ID_FILE_MRU_FILE1, MF_STRING, "Open these notes" },
        { SC_SIZE, MF_STRING, "Change the window size" }, // the system menu's prompts
        { SC_CLOSE, MF_STRING, "Close the active window and prompts to save the notes" },
        { 0, MF_SEPARATOR, "" },
    };
    for (const PromptCase& c : cases) {
        ::SendMessage(hFrame, WM_MENUSELECT, c.nItem, MAKELPARAM(c.nFlags, hMenu));
        EXPECT_EQ(pBar->GetPaneText(0), c.text) << c.nItem;
    }
    m_run->Idle(); // idle time while the menu is open leaves the prompt
    EXPECT_EQ(pBar->GetPaneText(0), "");

    ::SendMessage(hFrame, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(pBar->GetPaneText(0), "For Help, press F1");
}

} // namespace
