// The player's application object: switches on the three-dimensional
// controls, loads the recent-file list, registers the one play list
// template and opens a new, empty play list, which shows the main window.
#pragma once

#include "framework/afxwin.h"

class COmbreloApp : public CWinApp {
public:
    COmbreloApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    void OnAppAbout();
    void OnFileOpen();

    DECLARE_MESSAGE_MAP()
};
