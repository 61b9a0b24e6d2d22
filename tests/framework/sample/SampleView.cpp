#include "SampleView.h"

#include "SampleDoc.h"
#include "SampleLog.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CSampleView, CFormView)

BEGIN_MESSAGE_MAP(CSampleView, CFormView)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_LBN_DBLCLK(IDC_LINES, OnDblclkLines)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
END_MESSAGE_MAP()

CSampleView::CSampleView()
    : CFormView(IDR_MAINFRAME)
{
}

CSampleDoc* CSampleView::GetDocument() const
{
    return static_cast<CSampleDoc*>(m_pDocument);
}

void CSampleView::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_dwCount);
    // Must directly follow the DDX_Text of the same control, so that a failure points the user to
    // that field. A failure also ends the exchange, leaving the members below unchanged.
    DDV_MinMaxDWord(pDX, m_dwCount, 1, 100);
    DDX_Radio(pDX, IDC_MODE_A, m_nMode);
    DDX_Check(pDX, IDC_LOUD, m_bLoud);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

void CSampleView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    GetParentFrame()->RecalcLayout();
    // FALSE lets the frame grow as well as shrink to the form's size.
    ResizeParentToFit(FALSE);
}

void CSampleView::OnUpdate(CView*, LPARAM, CObject*)
{
    // Cleared before the null check, so a view without a document shows an empty list.
    SendDlgItemMessage(m_hWnd, IDC_LINES, LB_RESETCONTENT, 0, 0);
    if (GetDocument() == nullptr)
        return;
    const CString& text = GetDocument()->m_strText;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\r')
            continue;
        if (text[i] == '\n') {
            SendDlgItemMessage(m_hWnd, IDC_LINES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(line)));
            line.Empty();
        } else {
            line += text[i];
        }
    }
    // Adds a last line that has no newline: "a\r\n\r\nb" gives "a", an empty row and "b", while
    // "a\r\n" gives just "a".
    if (!line.IsEmpty())
        SendDlgItemMessage(m_hWnd, IDC_LINES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(line)));
}

void CSampleView::OnApply()
{
    m_bLastApply = UpdateData(TRUE);
    sampleLog().push_back(m_bLastApply ? "apply ok" : "apply failed");
}

void CSampleView::OnDblclkLines()
{
    sampleLog().push_back("lines double-click");
}

void CSampleView::OnRouteAll()
{
    sampleLog().push_back("view all");
}
