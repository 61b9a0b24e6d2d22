// The sample's main window: a fixed-size frame with a status bar whose
// second pane shows the document's length.
#pragma once

#include "framework/afxwin.h"

class CSampleFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CSampleFrame)
public:
    CStatusBar m_wndStatusBar;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnUpdateLength(CCmdUI* pCmdUI);
    void OnSysColorChange();
    void OnRouteAll();
    void OnRouteDoc();
    void OnRouteFrame();

protected:
    CSampleFrame();

    DECLARE_MESSAGE_MAP()
};
