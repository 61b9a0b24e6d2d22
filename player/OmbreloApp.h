// The player's application object: switches on the three-dimensional
// controls, loads the recent-file list, registers the one play list
// template and opens a new, empty play list, which shows the main window.
// While it runs, the desktop's media controls see and press its transport.
#pragma once

#include "MediaControls.h"

#include "framework/afxwin.h"

class COmbreloApp : public CWinApp {
public:
    COmbreloApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    void OnAppAbout();
    void OnFileOpen();

    DECLARE_MESSAGE_MAP()

private:
    CMediaControls m_mediaControls;
};
