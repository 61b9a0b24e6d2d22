#include "SampleApp.h"
#include "SampleDoc.h"
#include "SampleView.h"
#include "HandleMap.h"
#include "dos/testing/TempDrives.h"
#include "framework/testing/ProgramRun.h"
#include "resource.h"
#include "user/qtbridge.h"

#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

using platform::framework::testing::ProgramRun;

namespace {

const char* const kModule = "C:\\SAMPLE\\SAMPLE.EXE";

CString windowText(HWND hWnd)
{
    // The zeroed buffer reads as an empty string if nothing is copied, and a longer text is cut to
    // 255 characters.
    char szText[256] = {};
    ::GetWindowText(hWnd, szText, sizeof szText);
    return CString(szText);
}

TEST(Program, StartsWithANewDocumentInAFixedSizeFrame)
{
    platform::dos::testing::TempDrives drives("C");
    CSampleApp app;
    ProgramRun run(app, AfxProgramResources(), kModule);
    ASSERT_TRUE(run.InitInstance());
    CFrameWnd* pFrame = run.MainFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(windowText(pFrame->m_hWnd), "Sample - notes");
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(pFrame->m_hWnd, GWL_STYLE));
    // Both bits are masked together, so either style alone would fail the check.
    EXPECT_EQ(dwStyle & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(dwStyle & WS_CAPTION, 0u);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    // Without a sizing border the window keeps the size the form gave it.
    QWidget* pFrameWidget = platform::user::widgetOf(pFrame->m_hWnd);
    // Equal minimum and maximum sizes are what stops Qt from resizing a widget; the second check
    // shows that it is pinned at its present size.
    EXPECT_EQ(pFrameWidget->minimumSize(), pFrameWidget->maximumSize());
    EXPECT_EQ(pFrameWidget->minimumSize(), pFrameWidget->size());
    // The icon of the template's resource number.
    EXPECT_FALSE(pFrameWidget->windowIcon().isNull());

    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CSampleView)));
    EXPECT_TRUE(pView->GetDocument()->IsKindOf(RUNTIME_CLASS(CSampleDoc)));
    EXPECT_EQ(pView->GetDocument()->GetTitle(), "notes");
}

TEST(Program, WindowsWithoutAnObjectGetTemporaryOnesUntilIdleTime)
{
    platform::dos::testing::TempDrives drives("C");
    CSampleApp app;
    ProgramRun run(app, AfxProgramResources(), kModule);
    ASSERT_TRUE(run.InitInstance());
    CFrameWnd* pFrame = run.MainFrame();
    // The status bar has an object of its own; a control of the form does not.
    EXPECT_NE(dynamic_cast<CStatusBar*>(pFrame->GetDescendantWindow(AFX_IDW_STATUS_BAR)), nullptr);
    CWnd* pApply = pFrame->GetDescendantWindow(IDC_APPLY);
    ASSERT_NE(pApply, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(pApply->m_hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(pApply->m_hWnd), pApply); // the same one while it lives
    EXPECT_EQ(pFrame->GetDescendantWindow(IDC_APPLY, TRUE), nullptr);
    EXPECT_EQ(pFrame->GetDescendantWindow(4242), nullptr);
    EXPECT_GT(platform::framework::HandleMap::instance().temporaryCount(), 0u);
    run.Idle();
    EXPECT_EQ(platform::framework::HandleMap::instance().temporaryCount(), 0u);
}

TEST(Program, TheWaitCursorNestsAndRestoresTheCursor)
{
    platform::dos::testing::TempDrives drives("C");
    CSampleApp app;
    ProgramRun run(app, AfxProgramResources(), kModule);
    ASSERT_TRUE(run.InitInstance());
    HCURSOR hcurBefore = ::GetCursor();
    HCURSOR hcurWait = ::LoadCursor(0, IDC_WAIT);
    ASSERT_NE(hcurBefore, hcurWait);
    app.BeginWaitCursor();
    EXPECT_EQ(::GetCursor(), hcurWait);
    app.BeginWaitCursor();
    app.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), hcurWait); // the outer wait is still on
    app.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), hcurBefore);
}

TEST(Program, TheViewFillsTheFrameAboveTheStatusBarAndFitsTheForm)
{
    platform::dos::testing::TempDrives drives("C");
    CSampleApp app;
    ProgramRun run(app, AfxProgramResources(), kModule);
    ASSERT_TRUE(run.InitInstance());
    CView* pView = run.MainFrame()->GetActiveView();
    RECT rcForm;
    ::SetRect(&rcForm, 0, 0, 210, 122); // the form's template, in dialog units
    ::MapDialogRect(pView->m_hWnd, &rcForm);
    RECT rcView;
    pView->GetClientRect(&rcView);
    EXPECT_EQ(rcView.right, rcForm.right);
    EXPECT_EQ(rcView.bottom, rcForm.bottom);
}

} // namespace
