/*
 * Shows the caller's m_strFileName in place of the template's placeholder, so the name must be set
 * before DoModal.
 */
#include "SharedFileDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CSharedFileDlg, CDialog)
    ON_BN_CLICKED(IDC_DONT_UPDATE, OnDontUpdate)
END_MESSAGE_MAP()

CSharedFileDlg::CSharedFileDlg(CWnd* pParent)
    : CDialog(IDD_SHARED_FILE, pParent)
{
}

void CSharedFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CSharedFileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_FILE_NAME)->SetWindowText(m_strFileName);
    return TRUE;
}

void CSharedFileDlg::OnDontUpdate()
{
    // Neither IDOK nor IDCANCEL, so ConfirmSharedFiles reaches its default case.
    EndDialog(IDC_DONT_UPDATE);
}
