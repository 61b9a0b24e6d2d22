#include "framework/CWinApp.h"

#include "HandleMap.h"
#include "RecentFileList.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFileDialog.h"
#include "framework/CFrameWnd.h"
#include "framework/afxres.h"
#include "dos/dos.h"
#include "help/winhelp.h"
#include "kernel/instance.h"
#include "kernel/profile.h"
#include "kernel/winstrings.h"
#include "user/loop.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    // The program's own instance stands in while there is no application object or its handle is
    // not set.
    return g_pApp != nullptr && g_pApp->m_hInstance != 0 ? g_pApp->m_hInstance : platform::kernel::programInstance();
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndOwner = pMainWnd != nullptr ? pMainWnd->m_hWnd : 0;
    LPCSTR lpszCaption = g_pApp != nullptr && g_pApp->m_pszAppName != nullptr ? g_pApp->m_pszAppName : "";
    DWORD dwOuterContext = 0;
    if (g_pApp != nullptr) {
        // Boxes can nest, so the outer box's context is saved here and put back when this one
        // closes.
        dwOuterContext = g_pApp->m_dwPromptContext;
        // CFrameWnd::OnHelp reads this while the box is open, so F1 opens the topic of the prompt.
        // A help number of 0 means the box has no topic.
        g_pApp->m_dwPromptContext = nIDHelp != 0 ? HID_BASE_PROMPT + nIDHelp : 0;
    }
    int nResult = ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
    if (g_pApp != nullptr) {
        g_pApp->m_dwPromptContext = dwOuterContext;
        // A count of 0 changes nothing but shows the wait cursor again if a wait is still in
        // progress.
        g_pApp->DoWaitCursor(0);
    }
    return nResult;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help number of -1 means that the prompt's own identifier serves as the help topic.
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_pApp = this;
    platform::user::setPreTranslateHook(
        [](MSG& msg) -> BOOL { return g_pApp != nullptr && g_pApp->PreTranslateMessage(&msg); });
}

CWinApp::~CWinApp()
{
    m_templates.clear(); // deletes their documents
    if (g_pApp == this) {
        g_pApp = nullptr;
        platform::user::setPreTranslateHook(nullptr);
    }
}

// Derives the names from the module path: C:\APPS\DEMO.EXE gives the name DEMO, the help file
// C:\APPS\DEMO.HLP and the profile DEMO.INI in the Windows directory.
void CWinApp::SetProgramNames(LPCSTR lpszModulePath)
{
    CString strPath(lpszModulePath);
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and takes the whole path.
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    int nDot = strName.ReverseFind('.');
    m_strExeName = nDot < 0 ? strName : strName.Left(nDot);
    m_pszExeName = m_strExeName;

    int nPathDot = strPath.ReverseFind('.');
    // A dot counts only after the last backslash. In C:\APP.DIR\DEMO the dot is at 6 and the
    // backslash at 10, so ".HLP" is appended to the full path.
    bool hasExtension = nPathDot > strPath.ReverseFind('\\');
    m_strHelpFilePath = (hasExtension ? strPath.Left(nPathDot) : strPath) + ".HLP";
    m_pszHelpFilePath = m_strHelpFilePath;

    char szWindows[260];
    UINT nLength = ::GetWindowsDirectory(szWindows, sizeof szWindows);
    // A length of 0 means failure, and one that reaches the buffer size means that the path did
    // not fit. In both cases the profile gets a bare file name.
    CString strWindows = nLength > 0 && nLength < sizeof szWindows ? CString(szWindows) : CString();
    if (!strWindows.IsEmpty() && strWindows[strWindows.GetLength() - 1] != '\\')
        strWindows += '\\';
    m_strProfileName = strWindows + m_strExeName + ".INI";
    m_pszProfileName = m_strProfileName;

    // A name given to the constructor wins, then the title resource, then the module's name.
    if (m_pszAppName == nullptr) {
        if (!m_strAppName.LoadString(AFX_IDS_APP_TITLE))
            m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
}

void CWinApp::SetCommandLine(LPCSTR lpszCmdLine)
{
    m_strCmdLine = lpszCmdLine;
    // m_lpCmdLine points into m_strCmdLine, so that string must stay unchanged while the pointer
    // is in use.
    m_lpCmdLine = m_strCmdLine.GetBuffer(m_strCmdLine.GetLength());
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return m_nExitCode;
}

int CWinApp::Run()
{
    if (m_pMainWnd == nullptr)
        ::PostQuitMessage(0); // nothing to wait for
    m_nExitCode = platform::user::runMessageLoop([this](LONG lCount) { return OnIdle(lCount); });
    if (m_bEndingSession) {
        // The loops have unwound; what was open goes without a question.
        CloseAllDocuments(TRUE);
        if (m_pMainWnd != nullptr)
            m_pMainWnd->DestroyWindow();
        m_nExitCode = 0;
    }
    return ExitInstance();
}

void CWinApp::EndSession()
{
    // Only sets the flag and ends the loop. Run does the closing, after nested loops have
    // returned.
    m_bEndingSession = TRUE;
    ::PostQuitMessage(0);
}

// The first step of an idle period updates the status bar and asks for another; the next one drops
// the temporary window objects and ends the idle work.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            pFrame->OnIdleUpdateCmdUI();
        return TRUE;
    }
    platform::framework::HandleMap::instance().deleteTemporaries();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    if (m_pMainWnd == nullptr)
        return FALSE;
    // F1 in a dialog or message box asks the main window for help, as its
    // own F1 does; the main window's keys are its accelerators'.
    HWND hWndMain = m_pMainWnd->m_hWnd;
    bool inMainWindow = pMsg->hwnd == hWndMain || ::IsChild(hWndMain, pMsg->hwnd);
    if (!inMainWindow && IsHelpKey(*pMsg)) {
        if (!HasHelpFile())
            return FALSE; // a program without help has none for its dialogs either
        m_pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }
    return m_pMainWnd->PreTranslateMessage(pMsg);
}

BOOL CWinApp::IsHelpKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && ::GetKeyState(VK_SHIFT) >= 0
        && ::GetKeyState(VK_CONTROL) >= 0;
}

BOOL CWinApp::HasHelpFile() const
{
    // Mode 0 only asks whether the file exists.
    return m_pszHelpFilePath != nullptr && _access(m_pszHelpFilePath, 0) == 0;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The application takes ownership, so a template must be made with new and not deleted by the
    // caller.
    m_templates.emplace_back(pTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    CDocTemplate* pTemplate = GetFirstDocTemplate();
    return pTemplate != nullptr ? pTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* pTemplate = GetFirstDocTemplate())
        pTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return; // cancelled
    OpenDocumentFile(newName);
}

void CWinApp::OnAppExit()
{
    // Sends WM_CLOSE instead of destroying the window, so that the frame can ask about unsaved
    // documents.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The recent-file entries after the first have no map entries of their own.
    bool isRecentFile
        = m_recentFiles && nID >= ID_FILE_MRU_FILE1 && nID < ID_FILE_MRU_FILE1 + m_recentFiles->capacity();
    if (!isRecentFile || nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = nullptr;
        return TRUE;
    }
    return OnOpenRecentFile(nID);
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText)
{
    platform::user::setDialogColors(clrCtlBk, clrCtlText);
}

void CWinApp::WinHelp(DWORD dwData, UINT nCmd)
{
    HWND hWndMain = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : 0;
    ::WinHelp(hWndMain, m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : "", nCmd, dwData);
}

void CWinApp::OnHelp()
{
    // Without a frame as main window there is no context to choose from, so the index opens.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        pFrame->OnHelp();
    else
        WinHelp(0, HELP_INDEX);
}

void CWinApp::OnHelpIndex()
{
    WinHelp(0, HELP_INDEX);
}

void CWinApp::OnHelpUsing()
{
    WinHelp(0, HELP_HELPONHELP);
}

void CWinApp::OnContextHelp()
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        pFrame->OnContextHelp();
}

BOOL CWinApp::DoPromptFileName(
    CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    CFileDialog dlgFile(bOpenFileDialog);
    CString strTitle;
    strTitle.LoadString(nIDSTitle);

    // The template's filter first (with its extension as the default for a
    // bare name), then "All Files".
    if (pTemplate == nullptr)
        pTemplate = GetFirstDocTemplate();
    std::string filters;
    CString strDefExt;
    CString strFilterName;
    if (pTemplate != nullptr && pTemplate->GetDocString(strFilterName, CDocTemplate::filterName)
        && pTemplate->GetDocString(strDefExt, CDocTemplate::filterExt)) {
        filters.append(strFilterName.view()).push_back('\0');
        filters.append("*").append(strDefExt.view()).push_back('\0');
    }
    CString strAllFilter;
    strAllFilter.LoadString(AFX_IDS_ALLFILTER);
    filters.append(strAllFilter.view()).push_back('\0');
    filters.append("*.*").push_back('\0');
    dlgFile.SetFilterStrings(filters);

    std::string defExt;
    if (!bOpenFileDialog && strDefExt.GetLength() > 1 && strDefExt[0] == '.') {
        defExt = strDefExt.Mid(1).view();
        dlgFile.m_ofn.lpstrDefExt = defExt.c_str();
    }
    dlgFile.m_ofn.Flags |= lFlags;
    dlgFile.m_ofn.lpstrTitle = strTitle;
    char szFile[260] = {};
    lstrcpy(szFile, fileName.Left(static_cast<int>(sizeof szFile) - 1));
    dlgFile.m_ofn.lpstrFile = szFile;
    dlgFile.m_ofn.nMaxFile = sizeof szFile;

    if (dlgFile.DoModal() != IDOK)
        return FALSE;
    fileName = szFile;
    return TRUE;
}

BOOL CWinApp::SaveAllModified()
{
    for (const auto& pTemplate : m_templates) {
        if (CDocument* pDocument = pTemplate->GetOnlyDocument()) {
            // The first refusal stops the round. Documents already saved stay saved.
            if (!pDocument->SaveModified())
                return FALSE;
        }
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL)
{
    for (const auto& pTemplate : m_templates) {
        if (CDocument* pDocument = pTemplate->GetOnlyDocument())
            pDocument->OnCloseDocument();
    }
}

void CWinApp::DoWaitCursor(int nCode)
{
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount < 0)
        m_nWaitCursorCount = 0;
    if (nCode > 0 && m_nWaitCursorCount == 1)
        m_hcurWaitCursorRestore = ::SetCursor(::LoadCursor(0, IDC_WAIT));
    else if (m_nWaitCursorCount > 0)
        ::SetCursor(::LoadCursor(0, IDC_WAIT)); // after a box or dialog changed it
    else if (nCode < 0)
        ::SetCursor(m_hcurWaitCursorRestore);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    char szValue[260];
    ::GetPrivateProfileString(
        lpszSection, lpszEntry, lpszDefault != nullptr ? lpszDefault : "", szValue, sizeof szValue, m_pszProfileName);
    return CString(szValue);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    // A null value deletes the entry, which ExitInstance uses for empty slots.
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}
