#include "framework/CFormView.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
END_MESSAGE_MAP()

namespace {

// Binds the form's window to its object as soon as the dialog exists.
BOOL formProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* pView = reinterpret_cast<CFormView*>(lParam);
        // Binding during WM_INITDIALOG lets the object receive messages before the creating call
        // returns; Create binds only if this has not happened.
        if (pView->m_hWnd == 0)
            pView->SubclassWindow(hWnd);
    }
    return FALSE;
}

} // namespace

CFormView::CFormView(UINT nIDTemplate)
    : m_nIDTemplate(nIDTemplate)
    , m_sizeForm {}
{
}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    const DialogTemplate* pTemplate = FindDialogTemplate(hInstance, MAKEINTRESOURCE(m_nIDTemplate));
    if (pTemplate == nullptr || pParentWnd == nullptr)
        return FALSE;
    HWND hWnd = ::CreateDialogIndirectParam(
        hInstance, pTemplate, pParentWnd->m_hWnd, &formProc, reinterpret_cast<LPARAM>(this));
    if (hWnd == 0)
        return FALSE;
    if (m_hWnd == 0)
        SubclassWindow(hWnd);

    RECT rcForm;
    ::GetClientRect(hWnd, &rcForm);
    m_sizeForm = { rcForm.right - rcForm.left, rcForm.bottom - rcForm.top };

    ::SetWindowLong(hWnd, GWL_ID, nID);
    joinDocument(pContext);
    if (rect.right > rect.left && rect.bottom > rect.top)
        MoveWindow(&rect, FALSE);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CView::OnCommand(wParam, lParam))
        return TRUE;
    UINT nID = LOWORD(static_cast<DWORD>(wParam));
    // A form has no dialog to end, so OK and Cancel count as handled even without a handler.
    return nID == IDOK || nID == IDCANCEL;
}

void CFormView::OnDraw(CDC*) {}

void CFormView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    RECT rcView;
    GetClientRect(&rcView);
    int cxView = rcView.right - rcView.left;
    int cyView = rcView.bottom - rcView.top;
    int cxWanted = m_sizeForm.cx;
    int cyWanted = m_sizeForm.cy;
    // When only shrinking, the wanted size is capped at the current view, so the frame cannot
    // grow.
    if (bShrinkOnly) {
        cxWanted = std::min(cxWanted, cxView);
        cyWanted = std::min(cyWanted, cyView);
    }
    // The frame changes by the difference between form and view: a frame 500 wide with a view of
    // 400 and a form of 300 becomes 500 + 300 - 400 = 400.
    RECT rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    ::SetWindowPos(pFrame->m_hWnd, 0, 0, 0, rcFrame.right - rcFrame.left + cxWanted - cxView,
        rcFrame.bottom - rcFrame.top + cyWanted - cyView, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
}
