#include "SearchDlg.h"

#include "resource.h"

#include "help/winhelp.h"

#include <cassert>
#include <iterator>

namespace {

// Each bar becomes a NUL; the blanks around the bars stay in the names and
// patterns, so the pattern searched comes from kSearchPatterns instead.
const char kSearchFilter[] = "Wave Files (*.wav) | *.wav |MIDI Files (*.mid) | *.mid ||";

// By the dialog's 1-based filter index.
const char* const kSearchPatterns[] = { "*.wav", "*.mid" };

// The placeholder accepted on OK; nothing of that name is created or opened.
const char kPlaceholderName[] = "absJunk0";

} // namespace

BEGIN_MESSAGE_MAP(CSearchDlg, CFileDialog)
    ON_BN_CLICKED(pshHelp, OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE,
        kSearchFilter, pParentWnd)
    , m_bFirstPaint(FALSE)
    , m_bSearchSubdirs(FALSE)
{
    m_ofn.hInstance = AfxGetInstanceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_SEARCH);
    m_ofn.lpstrFile = m_szPath;
    m_ofn.nMaxFile = sizeof m_szPath;
}

CString CSearchDlg::GetStartDirectory() const
{
    const UINT nOffset = m_ofn.nFileOffset;
    assert(nOffset >= 3); // the name follows a drive, a colon and a backslash
    // A root keeps its backslash; elsewhere the one before the name goes.
    return CString(m_ofn.lpstrFile, static_cast<int>(nOffset == 3 ? 3 : nOffset - 1));
}

LPCSTR CSearchDlg::GetSearchPattern() const
{
    const DWORD nFilter = m_ofn.nFilterIndex;
    return nFilter >= 1 && nFilter <= std::size(kSearchPatterns) ? kSearchPatterns[nFilter - 1] : kSearchPatterns[0];
}

void CSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEARCH_SUBDIRS, m_bSearchSubdirs);
}

BOOL CSearchDlg::OnInitDialog()
{
    CenterWindow();
    for (int nID : { stc3, edt1, lst1 })
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    GetDlgItem(lst2)->SetFocus();
    m_bFirstPaint = TRUE;
    CFileDialog::OnInitDialog();
    // The focus is set above.
    return FALSE;
}

void CSearchDlg::OnPaint()
{
    CPaintDC dc(this);
    if (m_bFirstPaint) {
        m_bFirstPaint = FALSE;
        GetDlgItem(lst2)->SendMessage(LB_SETCURSEL, 0, 0L);
    }
}

void CSearchDlg::OnOK()
{
    SetDlgItemText(edt1, kPlaceholderName);
    CFileDialog::OnOK();
    UpdateData(TRUE);
}

void CSearchDlg::OnHelpButton()
{
    AfxGetApp()->WinHelp(HID_SEARCH_DIALOG, HELP_CONTEXT);
}
