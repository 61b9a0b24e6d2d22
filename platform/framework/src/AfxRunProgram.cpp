#include "framework/AfxWinMain.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "kernel/instance.h"
#include "kernel/loader.h"

#include <cstdio>
#include <string>

namespace {

// Starts at 1 to leave out the program's name: {"prog", "a", "b"} gives "a b", and no arguments
// give an empty string.
CString commandLine(int argc, char** argv)
{
    CString strCmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            strCmdLine += ' ';
        strCmdLine += argv[i];
    }
    return strCmdLine;
}

} // namespace

int AfxRunProgram(int argc, char** argv, const AFX_RESOURCES& resources)
{
    HINSTANCE hInstance = platform::kernel::programInstance();
    AfxRegisterResources(hInstance, resources);

    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return 1; // a program without an application object
    char szModule[260] = {};
    ::GetModuleFileName(hInstance, szModule, sizeof szModule);
    pApp->m_hInstance = hInstance;
    pApp->SetProgramNames(szModule);

    if (const auto bound = platform::kernel::bindImports(); !bound) {
        // The program cannot run without its libraries; say which is missing,
        // and on standard error also where it was looked for.
        const std::string& importError = bound.error().text;
        std::string report = std::string(pApp->m_pszAppName) + ": " + importError;
        for (const std::string& path : platform::kernel::programLoader().pathsTried())
            report += "\n  tried " + path;
        std::fprintf(stderr, "%s\n", report.c_str());
        ::MessageBox(0, importError.c_str(), pApp->m_pszAppName, MB_OK | MB_ICONSTOP);
        return 1;
    }

    pApp->SetCommandLine(commandLine(argc, argv));
    pApp->m_nCmdShow = SW_SHOWNORMAL;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
