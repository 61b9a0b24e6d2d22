// The sample program: a notes document shown in a form view inside a frame
// with a status bar, on a single-document template.
#pragma once

#include "framework/afxwin.h"

class CSampleApp : public CWinApp {
public:
    CSampleApp();
    BOOL InitInstance() override;

    void OnAppAbout();
    void OnRouteAll();
    void OnRouteDoc();
    void OnRouteFrame();
    void OnRouteApp();

    DECLARE_MESSAGE_MAP()
};
