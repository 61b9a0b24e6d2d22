// CFrameWnd: the main window of a single-document program. LoadFrame takes
// everything from one resource number: the menu, the accelerators, the icon
// and the title (the first field of the document string of that number).
// The frame holds one view (identifier AFX_IDW_PANE_FIRST) above its status
// bar, routes commands frame -> active view -> document -> frame ->
// application, translates its accelerators, shows menu prompts and the idle
// text in the status bar's message pane, and runs help mode (Shift+F1).
//
// Help (OnHelp, F1): that of the message box that is up when it has a help
// context; else, with the focus in the frame, that of the highlighted menu
// item or of the frame (HID_BASE_RESOURCE + m_nIDHelp); else that of the
// nearest window object with a help number from the focus up through parents
// and owners (the dialog that holds the focus, or owns the box that does);
// else the program's default help (ID_DEFAULT_HELP).
//
// Style: PreCreateWindow receives the framework's default style
// (WS_OVERLAPPEDWINDOW plus FWS_ADDTOTITLE) and whatever it leaves in the
// CREATESTRUCT is the window's style: without WS_THICKFRAME and
// WS_MAXIMIZEBOX the window cannot be resized or maximized. With
// FWS_ADDTOTITLE the caption is "title - document title".
#pragma once

#include "framework/CWnd.h"

#include <memory>

class CDocument;
class CDocTemplate;
class CView;

namespace platform::framework {
class HelpModeFilter;
}

// Frame style: add the document's title to the caption.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;

// What a frame needs to create its view and join it to its document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // FALSE when the frame could not be made; the object is deleted then.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew);
    CDocument* GetActiveDocument() const;

    // Places the status bar at the bottom of the client area and the view in
    // the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // After New or Open: makes the first view active, runs the views'
    // OnInitialUpdate and shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // The status bar's message pane: a text, or the prompt of a string.
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // Runs update-command-UI for every status bar pane (idle time).
    void OnIdleUpdateCmdUI();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL IsHelpMode() const { return m_bHelpMode; }

    // Handlers (public so that derived maps can name them).
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSysColorChange();
    void OnHelp();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();

    CString m_strTitle;
    HACCEL m_hAccelTable = 0;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void PostNcDestroy() override;
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    // Runs update-command-UI for the items of a popup about to open.
    void updatePopupMenu(HMENU hMenu);
    void exitHelpMode();
    void helpModeClick(HWND hWndClicked);

    HMENU m_hMenuDefault = 0;
    HWND m_hWndActiveView = 0;
    UINT m_nIDTracking = 0; // prompt of the highlighted menu item, or 0
    BOOL m_bMenuOpen = FALSE;
    BOOL m_bHelpMode = FALSE;
    std::unique_ptr<platform::framework::HelpModeFilter> m_pHelpMode; // while in help mode
    HCURSOR m_hcurRestore = 0;

    DECLARE_MESSAGE_MAP()
};
