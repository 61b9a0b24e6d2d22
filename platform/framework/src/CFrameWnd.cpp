#include "framework/CFrameWnd.h"

#include "HelpModeFilter.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFormView.h"
#include "framework/CStatusBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "help/winhelp.h"

#include <algorithm>
#include <vector>

// Gives the class a factory, so that a CRuntimeClass can make a frame through CreateObject.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

// The system menu's commands have prompts numbered from 61184 (Size).
constexpr UINT kFirstSystemCommandPrompt = 0xEF00;

UINT promptForMenuItem(UINT nItemID)
{
    // System commands step by 16, so dropping the low four bits gives consecutive prompts: 0xF000
    // maps to 0xEF00, 0xF010 to 0xEF01 and 0xF060 to 0xEF06. Other identifiers are their own
    // prompt numbers.
    if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        return kFirstSystemCommandPrompt + ((nItemID - 0xF000) >> 4);
    return nItemID;
}

// The part of a string before its first line feed.
CString firstLine(const CString& text)
{
    int nNewLine = text.Find('\n');
    return nNewLine < 0 ? text : text.Left(nNewLine);
}

} // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    m_nIDHelp = nIDResource;
    CString strDocString;
    if (strDocString.LoadString(nIDResource))
        m_strTitle = firstLine(strDocString);
    m_hMenuDefault = ::LoadMenu(hInstance, MAKEINTRESOURCE(nIDResource));
    m_hAccelTable = ::LoadAccelerators(hInstance, MAKEINTRESOURCE(nIDResource));

    bool bDestroyed = false;
    WatchDestruction(&bDestroyed);
    if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            pParentWnd != nullptr ? pParentWnd->m_hWnd : 0, m_hMenuDefault, pContext)) {
        if (!bDestroyed) {
            // No window was ever made, so PostNcDestroy will not delete us.
            if (m_hMenuDefault != 0)
                ::DestroyMenu(m_hMenuDefault);
            delete this;
        }
        return FALSE;
    }
    WatchDestruction(nullptr);
    if (CWinApp* pApp = AfxGetApp())
        pApp->UpdateRecentFileMenu(m_hMenuDefault);
    if (HICON hIcon = ::LoadIcon(hInstance, MAKEINTRESOURCE(nIDResource)))
        ::SetWindowIcon(m_hWnd, hIcon);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the frame's own painting out of the areas covered by the view and the status bar.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The context that LoadFrame handed to CreateEx arrives here as the creation parameter.
    // Returning -1 makes the creation fail, which LoadFrame then cleans up.
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (!OnCreateClient(lpCreateStruct, pContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is valid: it is created empty.
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(pContext) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(pObject);
    if (pView == nullptr) {
        delete pObject;
        return nullptr;
    }
    RECT rect {};
    bool bDestroyed = false;
    pView->WatchDestruction(&bDestroyed);
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, nID, pContext)) {
        if (!bDestroyed)
            delete pView; // it never had a window to delete it
        return nullptr;
    }
    pView->WatchDestruction(nullptr);
    return pView;
}

CView* CFrameWnd::GetActiveView() const
{
    // The active view is kept as a handle and looked up on each call, so the frame holds no
    // pointer to a view that may delete itself.
    return dynamic_cast<CView*>(FromHandlePermanent(m_hWndActiveView));
}

void CFrameWnd::SetActiveView(CView* pViewNew)
{
    m_hWndActiveView = pViewNew != nullptr ? pViewNew->m_hWnd : 0;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// Places the status bar along the bottom edge and gives the rest to the view. With a client area
// 400 high and a bar of 20, the bar starts at 380 and the view is 380 high. A hidden bar takes no
// room.
void CFrameWnd::RecalcLayout(BOOL)
{
    RECT rc;
    GetClientRect(&rc);
    if (auto* pBar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE))) {
        // Its own visibility: the frame itself may not be shown yet.
        if ((::GetWindowLong(pBar->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0) {
            int cy = pBar->GetHeight();
            pBar->MoveWindow(rc.left, rc.bottom - cy, rc.right - rc.left, cy);
            rc.bottom -= cy;
        }
    }
    // In a frame lower than its bar the remaining height is negative, for example 10 - 20 = -10,
    // and is raised to 0.
    if (HWND hView = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(hView, rc.left, rc.top, rc.right - rc.left, std::max(rc.bottom - rc.top, 0), TRUE);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (GetActiveView() == nullptr) {
        if (auto* pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)))
            SetActiveView(pView);
    }
    RecalcLayout();
    if (pDoc != nullptr) {
        // A copy: an update that closes a view must not upset the walk.
        std::vector<CView*> views = pDoc->GetViews();
        for (CView* pView : views) {
            if (pView->GetParentFrame() != this)
                continue;
            pView->OnInitialUpdate();
            // A form is traced as the user first sees it, filled.
            if (auto* pForm = dynamic_cast<CFormView*>(pView))
                platform::user::traceDialog(pForm->m_hWnd, pForm->GetTemplateID());
        }
    }
    if (bMakeVisible) {
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1; // only the first showing follows the start-up state
        }
        ActivateFrame(nCmdShow);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With no state given, a minimized frame is restored and another is shown normally.
    if (nCmdShow == -1)
        nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    ::SetActiveWindow(m_hWnd);
}

// Builds the caption from the frame's title and, if the style asks for it and a view is active,
// the document's. "Demo" with the document "A.TXT" gives "Demo - A.TXT".
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString strTitle = m_strTitle;
    CDocument* pDoc = GetActiveDocument();
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
    if (bAddToTitle && (dwStyle & FWS_ADDTOTITLE) != 0 && pDoc != nullptr)
        strTitle += " - " + pDoc->GetTitle();
    CString strOld;
    GetWindowText(strOld);
    // An unchanged caption is not set again, which spares the redraw.
    if (strOld != strTitle)
        SetWindowText(strTitle);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // Pane 0 is the message pane. In a frame without a status bar the text is dropped.
    if (auto* pBar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE)))
        pBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString strPrompt;
    // Number 0 stands for no prompt and clears the pane.
    if (nID != 0)
        strPrompt.LoadString(nID);
    // A prompt resource may carry more text after a line feed, which does not belong in the pane.
    SetMessageText(firstLine(strPrompt));
}

// CWinApp::OnIdle calls this on the first idle step after messages. It resets the message pane and
// lets each pane's update handler run.
void CFrameWnd::OnIdleUpdateCmdUI()
{
    auto* pBar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    if (pBar == nullptr)
        return;
    // With no menu open the message pane shows the idle or help-mode text.
    if (!m_bMenuOpen)
        SetMessageText(m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE);
    // FALSE leaves panes without an update handler as they are instead of disabling them.
    pBar->OnUpdateCmdUI(this, FALSE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first (it offers the command to its document), then
    // the frame itself, then the application.
    if (CView* pView = GetActiveView()) {
        // The first target that handles the command ends the walk, so a view can override a
        // command of the frame or the application. Menu and status bar updates take the same
        // route.
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE; // a dialog's keys are its own
    if (m_bHelpMode && pMsg->wParam == VK_ESCAPE) {
        exitHelpMode();
        return TRUE;
    }
    return m_hAccelTable != 0 && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of lParam is the control's handle. It is zero for a menu choice or an
    // accelerator, and only those are turned into help requests below.
    HWND hWndCtrl = LOWORD(static_cast<DWORD>(lParam));
    UINT nID = LOWORD(static_cast<DWORD>(wParam));
    // ID_CONTEXT_HELP goes on as a normal command, and OnContextHelp does nothing while the mode
    // is on.
    if (m_bHelpMode && hWndCtrl == 0 && nID != ID_CONTEXT_HELP) {
        // In help mode a chosen command opens its help instead of running.
        exitHelpMode();
        if (CWinApp* pApp = AfxGetApp())
            pApp->WinHelp(HID_BASE_COMMAND + nID, HELP_CONTEXT);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnWndMsg(message, wParam, lParam, pResult))
        return TRUE;
    switch (message) {
    case WM_SIZE:
        RecalcLayout();
        return FALSE;
    case WM_MENUSELECT:
        OnMenuSelect(
            LOWORD(static_cast<DWORD>(wParam)), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return FALSE;
    case WM_INITMENUPOPUP:
        updatePopupMenu(static_cast<HMENU>(wParam));
        return FALSE;
    default:
        return FALSE;
    }
}

void CFrameWnd::updatePopupMenu(HMENU hMenu)
{
    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndexMax = static_cast<UINT>(std::max(::GetMenuItemCount(hMenu), 0));
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID == 0 || nID == static_cast<UINT>(-1))
            continue; // separators and popups
        state.m_nIndex = i;
        state.m_nID = nID;
        state.DoUpdate(this, TRUE);
    }
}

// Tracks the highlighted item in m_nIDTracking. The number selects the prompt in the message pane
// and also tells OnHelp which command F1 refers to.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    if (nFlags == MENUSELECT_CLOSED && hSysMenu == 0) {
        // The menu closed.
        m_bMenuOpen = FALSE;
        // With no item tracked, OnHelp falls back to the frame's own topic.
        m_nIDTracking = 0;
        SetMessageText(m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE);
        return;
    }
    m_bMenuOpen = TRUE;
    // Separators and popups have no prompt, so 0 is stored and the message pane is cleared.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)) != 0)
        m_nIDTracking = 0;
    else
        m_nIDTracking = promptForMenuItem(nItemID);
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnClose()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (!pApp->SaveAllModified())
            return;
        HWND hWnd = m_hWnd;
        pApp->CloseAllDocuments(FALSE);
        if (!::IsWindow(hWnd))
            return; // closing the documents destroyed the frame (and this object)
    } else if (CDocument* pDoc = GetActiveDocument()) {
        if (!pDoc->SaveModified())
            return;
    }
    DestroyWindow();
}

void CFrameWnd::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // Windows sends this message to top-level windows only, so the children depend on the frame to
    // pass it on.
    SendMessageToDescendants(WM_SYSCOLORCHANGE);
}

// Picks the most specific topic: an open message box, then the menu item or the frame, then a
// dialog on the way up from the focus, and last the default help.
void CFrameWnd::OnHelp()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // A message box with a help context of its own.
    if (pApp->m_dwPromptContext != 0) {
        // AfxMessageBox keeps this context set only while its box is open.
        pApp->WinHelp(pApp->m_dwPromptContext, HELP_CONTEXT);
        return;
    }
    HWND hWndFocus = ::GetFocus() != 0 ? ::GetFocus() : ::GetActiveWindow();
    if (hWndFocus == 0 || hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus)) {
        // The highlighted menu item, else the frame itself.
        DWORD dwContext = m_nIDTracking != 0 ? HID_BASE_COMMAND + m_nIDTracking : HID_BASE_RESOURCE + m_nIDHelp;
        pApp->WinHelp(dwContext, HELP_CONTEXT);
        return;
    }
    // A dialog that holds the focus, or owns the box that holds it; failing
    // that, the program's default help.
    for (HWND hWnd = hWndFocus; hWnd != 0 && hWnd != m_hWnd; hWnd = ::GetParent(hWnd)) {
        // Windows without a permanent object or without a help number are passed over, so a
        // control leads to the dialog around it.
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->m_nIDHelp != 0) {
            pApp->WinHelp(HID_BASE_RESOURCE + pWnd->m_nIDHelp, HELP_CONTEXT);
            return;
        }
    }
    SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
}

void CFrameWnd::OnHelpIndex()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(0, HELP_INDEX);
}

void CFrameWnd::OnHelpUsing()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(0, HELP_HELPONHELP);
}

void CFrameWnd::OnContextHelp()
{
    // A second request would save the help cursor as the one to restore.
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    m_hcurRestore = ::SetCursor(::LoadCursor(0, IDC_HELP));
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    // The callback captures the handle, not this object. The frame is looked up when the click
    // comes, and without one the click is ignored.
    HWND hWndFrame = m_hWnd;
    m_pHelpMode = std::make_unique<platform::framework::HelpModeFilter>([hWndFrame](HWND hWndClicked) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hWndFrame)))
            pFrame->helpModeClick(hWndClicked);
    });
}

void CFrameWnd::exitHelpMode()
{
    // Makes repeated calls harmless, as PostNcDestroy calls this whether or not the mode is on.
    if (!m_bHelpMode)
        return;
    m_bHelpMode = FALSE;
    m_pHelpMode.reset();
    ::SetCursor(m_hcurRestore);
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::helpModeClick(HWND hWndClicked)
{
    // A control of the program, or the status bar, opens the help of its
    // identifier; anything else (the frame, the form's background, a label
    // without an identifier) the frame's.
    DWORD dwContext = HID_BASE_RESOURCE + m_nIDHelp;
    if (hWndClicked != 0 && hWndClicked != m_hWnd) {
        int nID = ::GetDlgCtrlID(hWndClicked);
        bool isPane = nID == static_cast<int>(AFX_IDW_PANE_FIRST);
        // Leaves the frame's topic in force for windows with no usable identifier (0, negative or
        // 0xFFFF), for the view itself and for windows without a parent. A button numbered 100
        // gets HID_BASE_COMMAND + 100.
        if (nID > 0 && nID != 0xFFFF && !isPane && ::GetParent(hWndClicked) != 0)
            dwContext = HID_BASE_COMMAND + static_cast<DWORD>(nID);
    }
    // The mode ends before help opens, so the cursor and the message pane are back to normal by
    // then.
    exitHelpMode();
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(dwContext, HELP_CONTEXT);
}

void CFrameWnd::PostNcDestroy()
{
    exitHelpMode();
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->WinHelp(0, HELP_QUIT); // help goes with the program
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}
