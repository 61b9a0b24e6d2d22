/*
 * Moves the install directory between m_strDirectory and the edit through one DDX_Text exchange,
 * used both ways.
 */
#include "DirectoryDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CDirectoryDlg, CDialog)
END_MESSAGE_MAP()

CDirectoryDlg::CDirectoryDlg(CWnd* pParent)
    : CDialog(IDD_DIRECTORY, pParent)
{
}

void CDirectoryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DIRECTORY, m_strDirectory);
}
