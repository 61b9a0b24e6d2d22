#include "framework/CDataExchange.h"

#include "framework/CWinApp.h"
#include "framework/afxres.h"
#include "afx/CException.h"
#include "kernel/winstrings.h"

#include <climits>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = hWndCtrl;
    // Cleared here and set again by PrepareEditCtrl, so Fail selects text only when the last
    // control was an edit field.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate)
        AfxThrowUserException(); // loading never fails in practice; end it all the same
    if (m_hWndLastControl != 0) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    AfxThrowUserException();
}

namespace {

CString windowText(HWND hWnd)
{
    CString text;
    // The length excludes the closing NUL, hence the extra 1 when the text is fetched.
    int nLength = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, text.GetBuffer(nLength), nLength + 1);
    text.ReleaseBuffer();
    return text;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// Accepts optional blanks, digits (with a sign when allowed) and optional
// blanks, nothing else, within minValue..maxValue.
bool parseNumber(const char* text, bool allowSign, long long minValue, long long maxValue, long long& value)
{
    while (isBlank(*text))
        ++text;
    bool negative = false;
    if (allowSign && (*text == '-' || *text == '+')) {
        negative = *text == '-';
        ++text;
    }
    if (*text < '0' || *text > '9')
        return false;
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > maxValue - minValue)
            return false; // beyond any value of the range
    }
    while (isBlank(*text))
        ++text;
    if (*text != '\0')
        return false;
    value = negative ? -magnitude : magnitude;
    return value >= minValue && value <= maxValue;
}

bool isRadioButton(HWND hWnd, DWORD dwStyle)
{
    char szClass[16];
    if (::GetClassName(hWnd, szClass, sizeof szClass) == 0 || lstrcmpi(szClass, "BUTTON") != 0)
        return false;
    // Push buttons, check boxes and group boxes share the BUTTON class; only the type bits of the
    // style tell radio buttons apart.
    DWORD dwType = dwStyle & BS_TYPEMASK;
    return dwType == BS_AUTORADIOBUTTON || dwType == BS_RADIOBUTTON;
}

[[noreturn]] void failParse(CDataExchange* pDX)
{
    AfxMessageBox(AFX_IDP_PARSE_INT);
    pDX->Fail();
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = windowText(hWndCtrl);
    else
        ::SetWindowText(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        // On bad input failParse does not return, so value keeps what it held before.
        if (!parseNumber(windowText(hWndCtrl), true, INT_MIN, INT_MAX, parsed))
            failParse(pDX);
        value = static_cast<int>(parsed);
    } else {
        char buffer[32];
        wsprintf(buffer, "%ld", static_cast<LONG>(value));
        ::SetWindowText(hWndCtrl, buffer);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        // No sign is accepted, not even a plus; the range is 0 to 4294967295.
        if (!parseNumber(windowText(hWndCtrl), false, 0, 0xFFFFFFFFLL, parsed))
            failParse(pDX);
        value = static_cast<DWORD>(parsed);
    } else {
        char buffer[32];
        wsprintf(buffer, "%lu", value);
        ::SetWindowText(hWndCtrl, buffer);
    }
}

// The value is the position of the checked button among the group's radio buttons, counted from 0,
// or -1 when none is checked. Loading -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC up to the next control that starts a group.
    int iButton = 0;
    for (HWND hButton = hWndCtrl; hButton != 0; hButton = ::GetWindow(hButton, GW_HWNDNEXT)) {
        DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hButton, GWL_STYLE));
        // The first button is exempt, since it normally carries WS_GROUP itself.
        if (hButton != hWndCtrl && (dwStyle & WS_GROUP) != 0)
            break;
        // Other controls in the group are passed over without being counted: radio, label, radio
        // gives positions 0 and 1.
        if (!isRadioButton(hButton, dwStyle))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(hButton, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = iButton;
        } else {
            ::SendMessage(hButton, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++iButton;
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    else
        ::SendMessage(hWndCtrl, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Call it right after the DDX_Text of the same field: Fail returns the focus to the control
// prepared last. Both limits are allowed values, and nothing is checked while loading.
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    char szMin[32];
    char szMax[32];
    wsprintf(szMin, "%lu", minVal);
    wsprintf(szMax, "%lu", maxVal);
    CString prompt;
    AfxFormatString2(prompt, AFX_IDP_PARSE_INT_RANGE, szMin, szMax);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}
