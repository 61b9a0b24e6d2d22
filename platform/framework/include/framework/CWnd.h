// CWnd: a C++ object around a window handle. A window the framework creates
// (or a dialog or control it attaches to) is bound to its object for its
// whole life, and every message it receives goes through WindowProc into the
// object's message map; what the map leaves goes to the window's own
// procedure. FromHandle gives the bound ("permanent") object of a handle, or
// a temporary CWnd for a window no object owns; temporaries are deleted in
// the application's idle time, so never keep one past the current message.
//
// Lifetime: a window object that owns its window destroys it in its
// destructor. Frames and views delete themselves when their window is
// destroyed (PostNcDestroy); dialogs and status bars are members or locals.
#pragma once

#include "framework/CCmdTarget.h"
#include "framework/afxres.h"
#include "afx/CString.h"
#include "user/user.h"

class CDataExchange;
class CFrameWnd;
struct CCreateContext;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    HWND m_hWnd = 0;
    // The window's help: context HID_BASE_RESOURCE + this resource number
    // (a frame's or a dialog's); 0 for none.
    UINT m_nIDHelp = 0;

    CWnd();
    ~CWnd() override;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a handle, else a temporary one; null for 0 or a
    // handle that is no window.
    static CWnd* FromHandle(HWND hWnd);
    // The object bound to a handle, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Binds an existing window to this object (no subclassing) / unbinds it.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Binds an existing window and routes its messages through this object.
    BOOL SubclassWindow(HWND hWnd);

    // Creation: PreCreateWindow may change the structure (style, size,
    // class) before the window is made; the framework's window class is used
    // when the structure names none.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
        int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL DestroyWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE) const;

    // Children.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // The descendant with this identifier, searched depth first; its bound
    // object when it has one (a CStatusBar for the status bar), else a
    // temporary CWnd unless bOnlyPerm.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;

    // State.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void SetWindowText(LPCSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    CWnd* GetParent() const;
    // The nearest frame window above this one (not this window itself).
    CFrameWnd* GetParentFrame() const;
    BOOL SetMenu(HMENU hMenu);
    HMENU GetMenu() const;

    // Geometry.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);
    // Centres the window over its owner (or the given window, or the screen),
    // kept within the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Data exchange between the controls and the members: FALSE loads the
    // controls, TRUE reads and validates them. FALSE when a DDX/DDV failed
    // (it has shown its message and put the focus on the control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The message path: WindowProc -> OnWndMsg (message map; WM_COMMAND goes
    // to OnCommand and the command route) -> DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Creation may fail after the window existed, and an object that deletes
    // itself with its window (a frame, a view) is then gone. The flag given
    // here is set to true, before that, when the window is destroyed.
    void WatchDestruction(bool* pbDestroyed) { m_pbDestroyed = pbDestroyed; }

    // Offered each key press before it reaches the focused control; TRUE
    // swallows it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Handlers the maps of derived classes may name.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSysColorChange();
    void OnClose();

protected:
    // Called after the window is gone (and unbound); frames and views
    // delete themselves here.
    virtual void PostNcDestroy();
    LRESULT Default();

    WNDPROC m_pfnSuper = nullptr; // the procedure this object's subclassing replaced

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    const MSG* m_pCurrentMsg = nullptr;
    bool* m_pbDestroyed = nullptr;
};

// The window procedure of every window bound to a CWnd.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The framework's window class for frames and views (registered on first use).
LPCSTR AfxFrameWndClass();
