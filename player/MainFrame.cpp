#include "MainFrame.h"

#include "MciEngine.h"
#include "resource.h"

#include "ctl3d/ctl3d.h"

namespace {

// Panes of the status bar, in order: the message pane, then the length of
// the current file.
const UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_TIME,
};

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIME, OnUpdateTime)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The styles must go before the base class and the window's creation see them.
    cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 here makes the creation of the window fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    // The count must match the entries of indicators.
    if (!m_wndStatusBar.SetIndicators(indicators, 2))
        return -1;
    return 0;
}

void CMainFrame::OnSysColorChange()
{
    CFrameWnd::OnSysColorChange();
    Ctl3dColorChange();
}

void CMainFrame::OnUpdateTime(CCmdUI* pCmdUI)
{
    CWnd* pWnd = GetDescendantWindow(AFX_IDW_STATUS_BAR, FALSE);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        return;
    CStatusBar* pStatusBar = static_cast<CStatusBar*>(pWnd);

    LONG lLength = MciGetFileLength();

    LONG lMinutes = 0;
    LONG lSeconds = 0;
    if (lLength > 0) {
        LONG lTotal = lLength / 1000;
        lMinutes = lTotal / 60;
        lSeconds = lTotal % 60;
        if (lMinutes == 0 && lSeconds == 0)
            lSeconds = 1; // anything shorter than a second shows as one
    }
    char szText[32];
    wsprintf(szText, "%ld:%.2ld", lMinutes, lSeconds);
    pStatusBar->SetPaneText(1, szText, TRUE);
    pCmdUI->Enable(TRUE);
}
