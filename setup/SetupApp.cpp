#include "SetupApp.h"

#include "AboutDlg.h"
#include "ErrorReport.h"
#include "IniDoc.h"
#include "MainFrame.h"
#include "SetupView.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSetupApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

// No name of its own: the framework takes it from the string table.
CSetupApp::CSetupApp() = default;

BOOL CSetupApp::InitInstance()
{
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));

    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CIniDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CSetupView)));

    // The whole argument text must be the switch: "-dx" or "-d x" is not.
    if (m_lpCmdLine != nullptr && *m_lpCmdLine != '\0' && lstrcmpi(m_lpCmdLine, "-d") == 0)
        theErrorReport.Open("setup.err");

    OnFileNew();
    if (m_pMainWnd == nullptr)
        return TRUE; // the framework has said what failed
    m_pMainWnd->SetMenu(0);

    // Without its view there is no installer state to fill.
    if (CSetupView* pView = GetSetupView())
        pView->OnRunSetup();

    OnAppExit();
    return TRUE;
}

void CSetupApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
