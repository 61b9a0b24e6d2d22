// The installer's start-up: the main window it shows behind the pages,
// without a menu bar, closed again when the pages are over; the About box.
#include "AboutDlg.h"
#include "IniDoc.h"
#include "MainFrame.h"
#include "SetupFixture.h"
#include "SetupView.h"
#include "resource.h"

#include "kernel/instance.h"

namespace {

// The checks run inside the welcome page's callback, because the main window exists only while the
// pages are up.
TEST_F(SetupTest, MainWindowIsBlankWithoutMenuBarAndOwnsThePages)
{
    m_user.expectDialog(IDD_WELCOME)
        .run([](HWND hDlg) {
            CWnd* pMain = AfxGetMainWnd();
            ASSERT_NE(pMain, nullptr);
            EXPECT_TRUE(pMain->IsKindOf(RUNTIME_CLASS(CMainFrame)));
            EXPECT_TRUE(pMain->IsWindowVisible());
            EXPECT_EQ(::GetMenu(pMain->GetSafeHwnd()), 0);
            CString strTitle;
            pMain->GetWindowText(strTitle);
            EXPECT_EQ(std::string(strTitle.view()), "Setup Windows Application - Setup");
            // For a popup window GetParent returns the owner, which is how the dialog's tie to the
            // main window shows.
            EXPECT_EQ(::GetParent(hDlg), pMain->GetSafeHwnd());

            CSetupView* pView = GetSetupView();
            ASSERT_NE(pView, nullptr);
            CDocument* pDocument = pView->GetDocument();
            ASSERT_NE(pDocument, nullptr);
            // The exact class is compared by name, since IsKindOf would accept a derived class
            // too; the next check then covers the base class.
            EXPECT_STREQ(pDocument->GetRuntimeClass()->m_lpszClassName, "CIniDoc");
            EXPECT_TRUE(pDocument->IsKindOf(RUNTIME_CLASS(CTxtDoc)));
            EXPECT_TRUE(static_cast<CIniDoc*>(pDocument)->m_strText.IsEmpty());
        })
        .click(IDCANCEL);
    expectIncomplete();

    runSetup();

    // The view went with its window, so the lookup gives null again instead of a stale pointer.
    EXPECT_EQ(GetSetupView(), nullptr);
}

TEST_F(SetupTest, ClassesAreMadeByName)
{
    EXPECT_STREQ(RUNTIME_CLASS(CMainFrame)->m_lpszClassName, "CMainFrame");
    EXPECT_STREQ(RUNTIME_CLASS(CSetupView)->m_lpszClassName, "CSetupView");
    EXPECT_STREQ(RUNTIME_CLASS(CTxtDoc)->m_lpszClassName, "CTxtDoc");
    EXPECT_STREQ(RUNTIME_CLASS(CIniDoc)->m_lpszClassName, "CIniDoc");
    for (const CRuntimeClass* pClass :
        { RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CSetupView), RUNTIME_CLASS(CTxtDoc), RUNTIME_CLASS(CIniDoc) }) {
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(pObject, nullptr) << pClass->m_lpszClassName;
        EXPECT_TRUE(pObject->IsKindOf(pClass));
        delete pObject;
    }
}

// The command is sent from within the welcome page, so the About box opens nested in it. Its
// answer is scripted before runSetup starts and is therefore ready when the callback runs.
TEST_F(SetupTest, AboutCommandShowsTheAboutBox)
{
    m_user.expectDialog(IDD_WELCOME)
        .run([](HWND) { AfxGetApp()->OnCmdMsg(ID_APP_ABOUT, 0, nullptr, nullptr); })
        .click(IDCANCEL);
    // The About box comes up from the welcome page, before it ends.
    m_user.expectDialog(IDD_ABOUTBOX).expectText(IDOK, "OK").click(IDOK);
    expectIncomplete();

    runSetup();
}

// No run is started here, so there is no main window to ask; the function has to return null in
// that state.
TEST_F(SetupTest, GetSetupViewWithoutAMainWindowIsNull)
{
    EXPECT_EQ(GetSetupView(), nullptr);
}

} // namespace
