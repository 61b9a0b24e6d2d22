// CDialog: a modal dialog built from a template of the program's resources.
// DoModal runs it in its own loop; the framework's OnInitDialog loads the
// controls from the members (UpdateData FALSE), OK reads them back (UpdateData
// TRUE; the dialog stays open when that fails) and ends with IDOK, Cancel
// ends with IDCANCEL without reading anything. With no parent the
// application's main window owns the dialog. Its help (F1 while it runs) is
// that of its template's number, m_nIDHelp.
#pragma once

#include "framework/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual int DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    // The window that owns the dialog while it runs: the parent given, else
    // the application's main window.
    HWND ownerWindow() const;
    // The procedure given to the window system for dialogs bound to an
    // object (lParam of WM_INITDIALOG is the object).
    static BOOL dialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    LPCSTR m_lpszTemplateName;
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};
