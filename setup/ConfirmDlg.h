// The confirmation page: the directory the installation goes into, with
// Continue and Exit.
#pragma once

#include "framework/afxwin.h"

class CConfirmDlg : public CDialog {
public:
    explicit CConfirmDlg(CWnd* pParent = nullptr);

    CString m_strDirectory;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
