/*
 * Shows the caller's directory text as the page opens.
 */
#include "ConfirmDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CConfirmDlg, CDialog)
END_MESSAGE_MAP()

CConfirmDlg::CConfirmDlg(CWnd* pParent)
    : CDialog(IDD_CONFIRM, pParent)
{
}

void CConfirmDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CConfirmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set by hand because DoDataExchange maps no field; m_strDirectory must be filled before
    // DoModal.
    GetDlgItem(IDC_DIRECTORY_NAME)->SetWindowText(m_strDirectory);
    return TRUE;
}
