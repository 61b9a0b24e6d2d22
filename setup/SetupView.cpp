#include "SetupView.h"

#include "ConfirmDlg.h"
#include "DirectoryDlg.h"
#include "IncompleteDlg.h"
#include "SharedFileDlg.h"
#include "SuccessDlg.h"
#include "WelcomeDlg.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CSetupView, CView)

BEGIN_MESSAGE_MAP(CSetupView, CView)
    ON_COMMAND(ID_RUN_SETUP, OnRunSetup)
END_MESSAGE_MAP()

CSetupView::CSetupView() = default;

CSetupView::~CSetupView() = default;

void CSetupView::OnDraw(CDC*) {}

void CSetupView::OnRunSetup()
{
    CIncompleteDlg incompleteDlg;
    CWelcomeDlg welcomeDlg;
    if (welcomeDlg.DoModal() == IDCANCEL) {
        incompleteDlg.DoModal();
        return;
    }

    CDirectoryDlg directoryDlg;
    directoryDlg.m_strDirectory = "c:\\ombrelo";
    if (directoryDlg.DoModal() == IDCANCEL) {
        incompleteDlg.DoModal();
        return;
    }
    // As entered: whether it can be used is for the installation to find.
    m_strInstallDir = directoryDlg.m_strDirectory;

    SetSharedFiles();
    if (!ConfirmSharedFiles()) {
        incompleteDlg.DoModal();
        return;
    }
    // Refilled from empty, as the shared list is, so running the command a second time does not
    // double the names.
    SetAppFiles();

    CConfirmDlg confirmDlg;
    confirmDlg.m_strDirectory = m_strInstallDir;
    if (confirmDlg.DoModal() == IDCANCEL) {
        incompleteDlg.DoModal();
        return;
    }

    // The || stops at the first failure: no program group is made for files that were not
    // installed.
    if (!InstallFiles() || !CreateProgramGroup()) {
        incompleteDlg.DoModal();
        return;
    }

    CSuccessDlg successDlg;
    successDlg.DoModal();
}

BOOL CSetupView::SetSharedFiles()
{
    m_sharedFiles.SetSize(0);
    m_sharedFiles.Add("ctl3dv2.dll");
    return TRUE;
}

BOOL CSetupView::SetAppFiles()
{
    m_appFiles.SetSize(0);
    m_appFiles.Add("ombrelo.exe");
    m_appFiles.Add("ombrelo.hlp");
    return TRUE;
}

BOOL CSetupView::ConfirmSharedFiles()
{
    CSharedFileDlg sharedFileDlg;
    sharedFileDlg.m_strFileName = m_sharedFiles[0];
    switch (sharedFileDlg.DoModal()) {
    case IDCANCEL:
        return FALSE;
    case IDOK:
        return TRUE;
    // IDC_DONT_UPDATE arrives here. It still returns TRUE, because declining the shared file does
    // not end the installation.
    default:
        // Don't Update: no shared file is installed.
        m_sharedFiles.SetSize(0);
        return TRUE;
    }
}

CSetupView* GetSetupView()
{
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return nullptr;
    CView* pView = pFrame->GetActiveView();
    // The class is checked here so that the static_cast below is valid.
    if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(CSetupView)))
        return nullptr;
    return static_cast<CSetupView*>(pView);
}
