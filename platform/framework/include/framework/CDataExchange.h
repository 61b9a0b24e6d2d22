// Dialog data exchange: DoDataExchange lists, control by control, how a
// member and a control exchange their values. The same list loads the
// controls (m_bSaveAndValidate FALSE) and reads and checks them (TRUE). A
// DDX/DDV that finds a bad value shows the framework's message, puts the
// focus back on the control and calls Fail, which ends the exchange: the
// members read after that one keep their values, and UpdateData returns
// FALSE.
#pragma once

#include "framework/CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control about to be exchanged (remembered for Fail).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focus (and, for an edit, select all) in the last control, then throw
    // the framework's user exception.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Window text <-> member. The DWORD form reads an unsigned decimal ("%lu")
// and the int form a signed one; anything else fails with 61712.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
// The index of the checked button in the group of auto radio buttons that
// starts at nIDC (up to the next control with WS_GROUP), -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A check box: 0 or 1.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Only when reading: a value outside minVal..maxVal fails with 61714 (the two
// bounds in place of %1 and %2).
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
