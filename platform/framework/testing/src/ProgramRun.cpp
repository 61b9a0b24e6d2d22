#include "framework/testing/ProgramRun.h"

#include "HandleMap.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "kernel/instance.h"
#include "user/loop.h"

namespace platform::framework::testing {

ProgramRun::ProgramRun(CWinApp& app, const AFX_RESOURCES& resources, const char* modulePath, const char* cmdLine)
    : m_app(app)
{
    HINSTANCE hInstance = platform::kernel::programInstance();
    AfxRegisterResources(hInstance, resources);
    m_app.m_hInstance = hInstance;
    m_app.SetProgramNames(modulePath);
    m_app.SetCommandLine(cmdLine);
}

ProgramRun::~ProgramRun()
{
    if (!m_exited && m_app.m_pMainWnd != nullptr) {
        // The test ended with the program running: close without questions.
        if (CDocTemplate* pTemplate = m_app.GetFirstDocTemplate()) {
            if (CDocument* pDocument = pTemplate->GetOnlyDocument())
                pDocument->SetModifiedFlag(FALSE);
        }
        m_app.m_pMainWnd->DestroyWindow();
    }
    // The program ends as its message loop does: the loop takes the quit
    // that the main window's end posted (or, when none came, one posted
    // once the queue is empty), and the next program in this process starts
    // without it.
    platform::user::runMessageLoop([](LONG) {
        PostQuitMessage(0);
        return FALSE;
    });
    HandleMap::instance().deleteTemporaries();
}

BOOL ProgramRun::InitInstance()
{
    BOOL bResult = m_app.InitInstance();
    ProcessMessages();
    return bResult;
}

void ProgramRun::Command(UINT nID)
{
    if (m_app.m_pMainWnd != nullptr)
        m_app.m_pMainWnd->SendMessage(WM_COMMAND, nID, 0);
    ProcessMessages();
}

void ProgramRun::ProcessMessages()
{
    platform::user::processPendingMessages();
}

void ProgramRun::Idle()
{
    for (LONG lCount = 0; m_app.OnIdle(lCount); ++lCount) {}
}

int ProgramRun::Exit()
{
    Command(ID_APP_EXIT);
    // A main window that is still there means the exit was cancelled, so ExitInstance must not run
    // yet.
    if (m_app.m_pMainWnd != nullptr)
        return -1;
    m_exited = true;
    return m_app.ExitInstance();
}

CFrameWnd* ProgramRun::MainFrame() const
{
    return dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
}

BOOL ProgramRun::IsRunning() const
{
    return m_app.m_pMainWnd != nullptr;
}

} // namespace platform::framework::testing
