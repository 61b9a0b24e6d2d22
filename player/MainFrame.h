// The player's main window: the play list form above a status bar with the
// message pane and the time pane. The window has a fixed size (the form
// sets it) and cannot be maximized.
#pragma once

#include "framework/afxwin.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;

    void OnSysColorChange();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnUpdateTime(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
