// The installer's application object: its whole run happens in
// InitInstance. It makes the blank main window, removes its menu bar, runs
// the installation's pages from the view and closes the window again.
// Started with "-d" (in either case) it keeps the setup report.
#pragma once

#include "framework/afxwin.h"

class CSetupApp : public CWinApp {
public:
    CSetupApp();

    BOOL InitInstance() override;

    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};
