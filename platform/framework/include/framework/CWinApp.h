// CWinApp: the program's application object. A program defines exactly one
// (a global), derived from CWinApp, and the framework's start-up runs it:
// InitInstance, then Run (the message loop, with OnIdle when the queue is
// empty) until the main window is gone, then ExitInstance, whose result is
// the exit code. Constructing an application object makes it the one
// AfxGetApp returns; a test may construct its own for each run.
//
// Names: the application name is the constructor's argument or, when there
// is none, string 57344 (AFX_IDS_APP_TITLE); it is the caption of every
// AfxMessageBox. The profile is the program file's base name + ".INI" in the
// Windows directory; the help file is the program file's path with ".HLP".
//
// The framework's own map handles Exit (ID_APP_EXIT) and the recent-file
// entries (ID_FILE_MRU_FILE1..4); a program's map binds New, Open and the
// help commands to the handlers below, as in
//   ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
// F1 in a dialog or message box of the program, where it has a help file,
// sends ID_HELP to the main window, whose OnHelp gives that dialog's help.
#pragma once

#include "framework/CCmdTarget.h"
#include "afx/CString.h"
#include "user/styles.h"
#include "user/types.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CWnd;

namespace platform::framework {
class RecentFileList;
}

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Set up by the start-up before InitInstance.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;      // the program file's base name
    LPCSTR m_pszHelpFilePath = nullptr; // DOS path of the help file
    LPCSTR m_pszProfileName = nullptr;  // DOS path of the profile (.INI)
    HINSTANCE m_hInstance = 0;
    LPSTR m_lpCmdLine = nullptr; // the arguments, without the program's name
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwPromptContext = 0;   // help context of the message box that is up
    BOOL m_bEndingSession = FALSE; // EndSession was called

    virtual BOOL InitInstance();
    // Writes the recent-file list back to the profile; the result is the
    // program's exit code.
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's result.
    virtual int Run();
    // Idle time: lCount 0 updates the main frame's status bar panes through
    // update-command-UI, lCount 1 frees temporary window objects. TRUE while
    // more idle work is left.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Takes ownership of the template.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // Reads up to nMaxMRU recent files from the profile's "Recent File List".
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Writes the list back, the whole section in one replace of the file;
    // ExitInstance calls it.
    void SaveStdProfileSettings();
    // The recent-file entry at nIndex (0-based), or an empty string.
    CString GetRecentFile(int nIndex) const;

    // Background and text colour of every dialog and message box.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));

    // Opens the help file (HELP_CONTEXT 1, HELP_INDEX 3, HELP_HELPONHELP 4).
    virtual void WinHelp(DWORD dwData, UINT nCmd = 1);
    // The help file is there.
    BOOL HasHelpFile() const;
    // F1 alone (neither Shift nor Ctrl held), the key that asks for help.
    static BOOL IsHelpKey(const MSG& msg);

    // The Open or Save As dialog with the template's filters; TRUE with the
    // chosen path in fileName.
    BOOL DoPromptFileName(
        CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    // Asks to save every modified document; FALSE when the user cancelled.
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The desktop session ends (or the program was told to terminate):
    // every loop quits, then Run closes the documents without a question
    // and ExitInstance writes the settings.
    void EndSession();

    // The wait cursor: 1 begins (nested), -1 ends, 0 restores it after a
    // message box or dialog changed the cursor.
    void DoWaitCursor(int nCode);

    // The profile (the program's .INI file).
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Command handlers.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnHelp();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();

    // Sets the names that derive from the program file (exe name, profile,
    // help file) and the application name; the start-up calls it.
    void SetProgramNames(LPCSTR lpszModulePath);

    // Replaces the recent-file items of a menu (or its grayed placeholder)
    // by the entries of the list; frames call it for their menu.
    void UpdateRecentFileMenu(HMENU hMenu);

    // The arguments after the program's name; the start-up calls it.
    void SetCommandLine(LPCSTR lpszCmdLine);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<platform::framework::RecentFileList> m_recentFiles;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = 0;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strHelpFilePath;
    CString m_strProfileName;
    CString m_strCmdLine;
    CString m_strRecentPlaceholder;
    int m_nExitCode = 0;

    DECLARE_MESSAGE_MAP()
};

// The application object, its main window and its instance.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// A message box owned by the main window, captioned with the application
// name. While it is up, F1 opens help at HID_BASE_PROMPT + nIDHelp (the
// help of the dialog that owns it, or the program's default help, when
// nIDHelp is 0).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The string nIDPrompt of the program's table; its help is the string's
// number unless nIDHelp says otherwise.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
