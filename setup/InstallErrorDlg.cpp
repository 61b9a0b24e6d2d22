/*
 * Fills the dialog from the caller's members and turns the button pressed into the result of
 * DoModal.
 */
#include "InstallErrorDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CInstallErrorDlg, CDialog)
    ON_BN_CLICKED(IDC_COPY_ANYWAY, OnCopyAnyway)
END_MESSAGE_MAP()

CInstallErrorDlg::CInstallErrorDlg(CWnd* pParent)
    : CDialog(IDD_INSTALL_ERROR, pParent)
    , m_bCanForce(TRUE)
{
}

void CInstallErrorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ERROR_TEXT, m_strError);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
}

BOOL CInstallErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_bCanForce)
        GetDlgItem(IDC_COPY_ANYWAY)->EnableWindow(FALSE);
    return TRUE;
}

void CInstallErrorDlg::OnCopyAnyway()
{
    // Closes with the button's own ID, which DoVerInstall tests for; no data exchange runs here,
    // so the members keep their values.
    EndDialog(IDC_COPY_ANYWAY);
}
