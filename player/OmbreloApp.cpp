#include "OmbreloApp.h"

#include "AboutDlg.h"
#include "MainFrame.h"
#include "OmbreloDoc.h"
#include "OmbreloVw.h"
#include "resource.h"

#include "ctl3d/ctl3d.h"

BEGIN_MESSAGE_MAP(COmbreloApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
END_MESSAGE_MAP()

// No name of its own: the framework takes it from the string table.
COmbreloApp::COmbreloApp() = default;

BOOL COmbreloApp::InitInstance()
{
    // The library's answers do not matter: without the 3-D look the
    // dialogs still work.
    Ctl3dRegister(m_hInstance);
    Ctl3dAutoSubclass(m_hInstance);

    LoadStdProfileSettings();

    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(COmbreloDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(OmbreloVw)));

    // The command line is never read: the player always starts with a new
    // play list.
    CWinApp::OnFileNew();
    return TRUE;
}

int COmbreloApp::ExitInstance()
{
    m_mediaControls.Stop();
    Ctl3dUnregister(m_hInstance);
    return CWinApp::ExitInstance();
}

BOOL COmbreloApp::OnIdle(LONG lCount)
{
    BOOL bMore = CWinApp::OnIdle(lCount);
    if (lCount == 0)
        m_mediaControls.OnIdle();
    return bMore;
}

void COmbreloApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

void COmbreloApp::OnFileOpen()
{
    // The Open dialog starts in the program's directory.
    ChangeToProgramDirectory();
    CWinApp::OnFileOpen();
}
