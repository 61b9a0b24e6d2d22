#include "framework/CWnd.h"

#include "HandleMap.h"
#include "framework/CDataExchange.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "afx/CException.h"
#include "user/qtbridge.h"

using platform::framework::HandleMap;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HandleMap& map = HandleMap::instance();
    CWnd* pWnd = map.permanent(hWnd);
    // No bound object, for instance after Detach or for a message that arrives before binding: the
    // system default answers.
    if (pWnd == nullptr)
        return ::DefWindowProc(hWnd, message, wParam, lParam);

    MSG msg;
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // The message being handled, for Default(); nested messages restore the
    // outer one. The object may delete itself while it handles a message
    // (a frame closing): it is then no longer bound to the handle.
    const MSG* pOuterMsg = pWnd->m_pCurrentMsg;
    pWnd->m_pCurrentMsg = &msg;
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    // Compares the pointer without following it, since the object may be freed by now.
    if (map.permanent(hWnd) != pWnd)
        return result;
    pWnd->m_pCurrentMsg = pOuterMsg;
    if (message == WM_NCDESTROY) {
        // The window is gone: unbind the object and let it clean up.
        map.unbind(hWnd);
        // All fields are cleared before PostNcDestroy, because an override may delete the object;
        // nothing after that call may use pWnd.
        pWnd->m_hWnd = 0;
        pWnd->m_pfnSuper = nullptr;
        if (pWnd->m_pbDestroyed != nullptr)
            *pWnd->m_pbDestroyed = true;
        pWnd->m_pbDestroyed = nullptr;
        pWnd->PostNcDestroy();
    }
    return result;
}

LPCSTR AfxFrameWndClass()
{
    static const char* const name = "OmbreloFrameWnd";
    // Registration runs once, on the first call. If it fails, every later call returns null as
    // well; there is no second try.
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = name;
        return RegisterClass(&wc) != 0;
    }();
    return registered ? name : nullptr;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // The map test keeps a temporary object, which is never bound, from destroying a window it
    // only refers to.
    if (m_hWnd != 0 && HandleMap::instance().permanent(m_hWnd) == this) {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        // Normally WM_NCDESTROY has already unbound the object and zeroed m_hWnd during
        // DestroyWindow. This covers a handle that is still set, so that the map keeps no pointer
        // to a dead object.
        if (m_hWnd != 0)
            HandleMap::instance().unbind(m_hWnd);
    }
}

// Returns null for a zero or dead handle, otherwise the bound object or a temporary one.
// HandleMap::deleteTemporaries frees the temporary ones, so callers must not store the pointer.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == 0 || !::IsWindow(hWnd))
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    return HandleMap::instance().temporary(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return HandleMap::instance().permanent(hWnd);
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // An object holds one handle at a time; attaching again without Detach fails and leaves the
    // old binding in place.
    if (hWndNew == 0 || m_hWnd != 0)
        return FALSE;
    m_hWnd = hWndNew;
    HandleMap::instance().bind(hWndNew, this);
    return TRUE;
}

// Separates the object from a window that lives on. A subclassed window gets its former procedure
// back first; one without a super procedure stays on AfxWndProc, which then uses the system
// default for it.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != 0) {
        if (m_pfnSuper != nullptr) {
            ::SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            m_pfnSuper = nullptr;
        }
        HandleMap::instance().unbind(hWnd);
    }
    m_hWnd = 0;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Bound before the procedure is switched, so that AfxWndProc finds the object from the first
    // message it receives.
    if (!Attach(hWnd))
        return FALSE;
    LONG_PTR previous = ::SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    WNDPROC pfnPrevious = reinterpret_cast<WNDPROC>(previous);
    // A window already running through AfxWndProc needs no super procedure.
    m_pfnSuper = pfnPrevious == &AfxWndProc ? nullptr : pfnPrevious;
    return TRUE;
}

// Last chance for a derived class to change the creation parameters; returning FALSE makes
// CreateEx fail before any window exists. A null class name becomes the frame class.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxFrameWndClass();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;

    // A window of a class that runs through AfxWndProc is ours from its
    // first message on; any other is subclassed once it exists.
    HWND hWnd = platform::user::createWindowBound(cs, [this](HWND hWndNew) {
        if (reinterpret_cast<WNDPROC>(::GetWindowLong(hWndNew, GWL_WNDPROC)) == &AfxWndProc)
            Attach(hWndNew);
    });
    if (hWnd == 0) {
        // A window whose creation failed has been destroyed and unbound (and
        // an object that deletes itself is gone): touch nothing.
        return FALSE;
    }
    if (m_hWnd == 0) // the class does not run through AfxWndProc: bind it now
        SubclassWindow(hWnd);
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : 0, static_cast<HMENU>(nID), pContext);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd != 0 && ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) const
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != 0; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        ::SendMessage(hChild, message, wParam, lParam);
        // The handler may have destroyed the child, and FromHandle would then return null.
        if (bDeep && ::IsWindow(hChild))
            CWnd::FromHandle(hChild)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    // Emptied first, so that a missing control gives an empty string and length 0.
    rString.Empty();
    if (hWndItem == 0)
        return 0;
    CWnd::FromHandle(hWndItem)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

namespace {

// Depth first: a child is tested, then everything below it, then its next sibling. With duplicate
// IDs, a match inside the first child therefore wins over a later direct child.
HWND findDescendant(HWND hWnd, int nID)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != 0; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID)
            return hChild;
        if (HWND hFound = findDescendant(hChild, nID))
            return hFound;
    }
    return 0;
}

} // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    HWND hFound = findDescendant(m_hWnd, nID);
    if (hFound == 0)
        return nullptr;
    // With bOnlyPerm, a first match without a bound object gives null; the search does not go on
    // to another window with the same ID.
    return bOnlyPerm ? FromHandlePermanent(hFound) : FromHandle(hFound);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length excludes the terminator, hence the extra 1 in the copy below.
    int nLength = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(nLength), nLength + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never finds itself. Only bound objects are
    // tried, since a temporary one is a plain CWnd and cannot be a frame.
    for (HWND hParent = ::GetParent(m_hWnd); hParent != 0; hParent = ::GetParent(hParent)) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hParent)))
            return pFrame;
    }
    return nullptr;
}

BOOL CWnd::SetMenu(HMENU hMenu)
{
    return ::SetMenu(m_hWnd, hMenu);
}

HMENU CWnd::GetMenu() const
{
    return ::GetMenu(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcScreen;
    SetRect(&rcScreen, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));

    HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter == 0 && (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWndCenter = ::GetParent(m_hWnd);
    RECT rcCenter = rcScreen;
    if (hWndCenter != 0 && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
        ::GetWindowRect(hWndCenter, &rcCenter);

    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    int cx = rcDlg.right - rcDlg.left;
    int cy = rcDlg.bottom - rcDlg.top;
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // Kept within the screen.
    if (x + cx > rcScreen.right)
        x = rcScreen.right - cx;
    if (x < rcScreen.left)
        x = rcScreen.left;
    if (y + cy > rcScreen.bottom)
        y = rcScreen.bottom - cy;
    if (y < rcScreen.top)
        y = rcScreen.top;

    if ((::GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        POINT pt { x, y };
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
        x = pt.x;
        y = pt.y;
    }
    ::SetWindowPos(m_hWnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    CString strCaption;
    if (lpszCaption == nullptr && AfxGetApp() != nullptr)
        strCaption = AfxGetApp()->m_pszAppName;
    else
        strCaption = lpszCaption;
    return ::MessageBox(m_hWnd, lpszText, strCaption, nType);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete(); // the failing exchange has shown why
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // FALSE from OnWndMsg means nobody handled the message, and lResult is then replaced by the
    // default's answer.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message, 0, 0);
    if (pEntry == nullptr)
        return FALSE;
    *pResult = CallEntry(*pEntry, wParam, lParam, nullptr);
    return TRUE;
}

namespace {

// Finds out whether a command is enabled, without changing anything.
class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_bEnabled = bOn;
    }
    // Left empty so that an update handler which also sets a check mark or text changes nothing
    // during the test.
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

} // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(static_cast<DWORD>(wParam));
    // The low word of lParam is the control and the high word its notification code: 0x03000012
    // means control 0x12, code 0x0300. A zero control marks a menu or accelerator command.
    HWND hWndCtrl = LOWORD(static_cast<DWORD>(lParam));
    int nCode = HIWORD(static_cast<DWORD>(lParam));
    if (hWndCtrl == 0) {
        // A menu or accelerator command: refused when it has been disabled.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE reports the disabled command as handled, so it does not reach DefWindowProc either.
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window's former procedure supplies its default behavior, such as a control's
    // own drawing.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Repeats the message being handled with its original parameters, which handlers like OnPaint do
// not receive. Outside AfxWndProc there is no current message and the result is 0.
LRESULT CWnd::Default()
{
    if (m_pCurrentMsg == nullptr)
        return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

// This and the handlers below go through Default, so an override that calls the base version still
// gets the window's standard processing.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}
