// The install-error dialog: why a file could not be installed, and the
// user's answer: Skip File (IDOK), Exit (IDCANCEL) or, when the failure may
// be overridden (m_bCanForce), Copy Anyway (IDC_COPY_ANYWAY).
#pragma once

#include "framework/afxwin.h"

class CInstallErrorDlg : public CDialog {
public:
    explicit CInstallErrorDlg(CWnd* pParent = nullptr);

    CString m_strError;
    CString m_strFileName;
    BOOL m_bCanForce;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnCopyAnyway();

    DECLARE_MESSAGE_MAP()
};
