#include "framework/CStatusBar.h"

#include "StatusBarWidget.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "user/qtbridge.h"

#include <algorithm>

using platform::framework::StatusBarWidget;

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {

constexpr DWORD kBarStyles = CBRS_ALIGN_BOTTOM;
constexpr int kGap = StatusBarWidget::kGap;
constexpr int kBorder = StatusBarWidget::kBorder;

LPCSTR statusBarClass()
{
    static const char* const name = "OmbreloStatusBar";
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = name;
        return RegisterClass(&wc) != 0
            && platform::user::setClassWidgetFactory(
                name, 0, [](HWND, QWidget* parent) -> QWidget* { return new StatusBarWidget(parent); });
    }();
    return registered ? name : nullptr;
}

StatusBarWidget* widgetOfBar(HWND hWnd)
{
    return dynamic_cast<StatusBarWidget*>(platform::user::widgetOf(hWnd));
}

// The update request of one pane.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        // The cast relies on OnUpdateCmdUI, which stores the bar in m_pOther.
        static_cast<CStatusBar*>(m_pOther)->EnablePane(m_nIndex, bOn);
    }
    void SetCheck(int nCheck) override { CCmdUI::SetCheck(nCheck); }
    void SetText(LPCSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(m_nIndex, lpszText);
    }
};

} // namespace

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr)
        return FALSE;
    m_dwBarStyle = dwStyle & kBarStyles;
    return CreateEx(0, statusBarClass(), nullptr, (dwStyle & ~kBarStyles) | WS_CHILD, 0, 0, 0, 0, pParentWnd->m_hWnd,
        static_cast<HMENU>(nID));
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    StatusBarWidget* widget = widgetOfBar(m_hWnd);
    if (widget == nullptr || nIDCount < 1)
        return FALSE;
    m_panes.clear();
    BOOL bResult = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        if (pane.nID != ID_SEPARATOR) {
            if (!pane.strText.LoadString(pane.nID))
                bResult = FALSE; // the pane stays, empty and narrow
            pane.cxText = widget->textWidth(pane.strText);
        }
        m_panes.push_back(pane);
    }
    repaint();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
    return bResult;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString strNew(lpszNewText);
    if (m_panes[nIndex].strText == strNew)
        return TRUE;
    m_panes[nIndex].strText = strNew;
    if (bUpdate)
        repaint();
    if (StatusBarWidget* widget = widgetOfBar(m_hWnd))
        widget->paneTextChanged(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

BOOL CStatusBar::IsPaneEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && m_panes[nIndex].bEnabled;
}

void CStatusBar::EnablePane(int nIndex, BOOL bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[nIndex].bEnabled == bEnable)
        return;
    m_panes[nIndex].bEnabled = bEnable;
    repaint();
    if (StatusBarWidget* widget = widgetOfBar(m_hWnd))
        widget->paneTextChanged(nIndex);
}

// An indicator's width follows from its measured text, while the separator pane gets the
// remainder, never less than 0.
int CStatusBar::GetPaneWidth(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    if (m_panes[nIndex].nID != ID_SEPARATOR)
        return StatusBarWidget::paneWidthForText(m_panes[nIndex].cxText);
    // The message pane takes what the others leave.
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Gaps lie only between panes, so three panes have two of them.
    int width = rc.right - rc.left - 2 * kBorder - kGap * (GetCount() - 1);
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].nID != ID_SEPARATOR)
            width -= StatusBarWidget::paneWidthForText(m_panes[i].cxText);
    }
    return std::max(width, 0);
}

int CStatusBar::GetHeight() const
{
    StatusBarWidget* widget = widgetOfBar(m_hWnd);
    // Without a widget the height is 0, and the frame leaves the whole area to the view.
    return widget != nullptr ? widget->barHeight() : 0;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].nID;
        // The handler sees the pane's identifier as a command, and its Enable or SetText comes
        // back to this bar through CStatusCmdUI.
        state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

void CStatusBar::repaint()
{
    if (StatusBarWidget* widget = widgetOfBar(m_hWnd))
        widget->update();
}
