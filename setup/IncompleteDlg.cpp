/*
 * Attaches its dialog template and leaves all other behaviour to the base class.
 */
#include "IncompleteDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CIncompleteDlg, CDialog)
END_MESSAGE_MAP()

CIncompleteDlg::CIncompleteDlg(CWnd* pParent)
    : CDialog(IDD_INCOMPLETE, pParent)
{
}

void CIncompleteDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}
