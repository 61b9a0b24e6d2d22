// The installer's main window: blank, without menu bar, status bar or tool
// bar; the pages of the installation are owned by it.
#pragma once

#include "framework/afxwin.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    DECLARE_MESSAGE_MAP()
};
