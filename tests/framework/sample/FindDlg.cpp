#include "FindDlg.h"

#include "SampleLog.h"
#include "framework/CDataExchange.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "help/winhelp.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CFindDlg, CFileDialog)
    ON_BN_CLICKED(pshHelp, OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CFindDlg::CFindDlg(CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE,
        "Text Files (*.txt) | *.txt |Log Files (*.log) | *.log ||", pParentWnd)
{
    m_ofn.hInstance = AfxGetInstanceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FIND);
}

BOOL CFindDlg::OnInitDialog()
{
    CenterWindow();
    GetDlgItem(stc3)->ShowWindow(SW_HIDE);
    GetDlgItem(edt1)->ShowWindow(SW_HIDE);
    GetDlgItem(lst1)->ShowWindow(SW_HIDE);
    GetDlgItem(lst2)->SetFocus();
    m_bFirstPaint = TRUE;
    CFileDialog::OnInitDialog();
    // FALSE keeps the focus that was set by hand; TRUE would let the dialog manager choose the
    // control.
    return FALSE;
}

void CFindDlg::OnPaint()
{
    CPaintDC dc(this);
    if (m_bFirstPaint) {
        m_bFirstPaint = FALSE;
        sampleLog().push_back("find first paint");
    }
}

void CFindDlg::OnOK()
{
    SetDlgItemText(edt1, "absJunk0");
    CFileDialog::OnOK();
    // Brings the check box into m_bSubdirs, which CSampleDoc::OnFind reads.
    UpdateData(TRUE);
}

void CFindDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SUBDIRS, m_bSubdirs);
}

void CFindDlg::OnHelpButton()
{
    AfxGetApp()->WinHelp(kFindHelpContext, HELP_CONTEXT);
}
