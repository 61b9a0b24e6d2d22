#include "SampleApp.h"

#include "SampleDoc.h"
#include "SampleFrame.h"
#include "SampleLog.h"
#include "SampleView.h"
#include "resource.h"

std::vector<std::string>& sampleLog()
{
    // Built on the first call and then shared by the handlers of all the sample's classes; entries
    // accumulate until a caller clears them.
    static std::vector<std::string> log;
    return log;
}

BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_DOC, OnRouteDoc)
    ON_COMMAND(ID_ROUTE_FRAME, OnRouteFrame)
    ON_COMMAND(ID_ROUTE_APP, OnRouteApp)
END_MESSAGE_MAP()

CSampleApp::CSampleApp() = default;

BOOL CSampleApp::InitInstance()
{
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CSampleFrame), RUNTIME_CLASS(CSampleView)));
    OnFileNew();
    return TRUE;
}

void CSampleApp::OnAppAbout()
{
    CDialog aboutDlg(IDD_ABOUTBOX);
    aboutDlg.DoModal();
}

void CSampleApp::OnRouteAll()
{
    sampleLog().push_back("application all");
}

void CSampleApp::OnRouteDoc()
{
    sampleLog().push_back("application doc");
}

void CSampleApp::OnRouteFrame()
{
    sampleLog().push_back("application frame");
}

void CSampleApp::OnRouteApp()
{
    sampleLog().push_back("application app");
}
