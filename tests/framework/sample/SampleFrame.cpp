#include "SampleFrame.h"

#include "SampleDoc.h"
#include "SampleLog.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CSampleFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SYSCOLORCHANGE()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LENGTH, OnUpdateLength)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_DOC, OnRouteDoc)
    ON_COMMAND(ID_ROUTE_FRAME, OnRouteFrame)
END_MESSAGE_MAP()

namespace {
const UINT indicators[] = { ID_SEPARATOR, ID_INDICATOR_LENGTH };
}

CSampleFrame::CSampleFrame() = default;

BOOL CSampleFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
    return CFrameWnd::PreCreateWindow(cs);
}

int CSampleFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from OnCreate makes the window's creation fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (!m_wndStatusBar.SetIndicators(indicators, 2))
        return -1;
    return 0;
}

void CSampleFrame::OnUpdateLength(CCmdUI* pCmdUI)
{
    // The cast gives null both for no document and for one of another class; the pane then shows
    // "0 bytes".
    auto* pDoc = dynamic_cast<CSampleDoc*>(GetActiveDocument());
    char szText[32];
    wsprintf(szText, "%d bytes", pDoc != nullptr ? pDoc->m_strText.GetLength() : 0);
    pCmdUI->SetText(szText);
    pCmdUI->Enable(TRUE);
}

void CSampleFrame::OnSysColorChange()
{
    CFrameWnd::OnSysColorChange();
    sampleLog().push_back("frame colours");
}

void CSampleFrame::OnRouteAll()
{
    sampleLog().push_back("frame all");
}

void CSampleFrame::OnRouteDoc()
{
    sampleLog().push_back("frame doc");
}

void CSampleFrame::OnRouteFrame()
{
    sampleLog().push_back("frame frame");
}
