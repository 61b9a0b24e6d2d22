// The directory page: the install directory in an edit that turns letters
// into lower case. Continue reads the edit back into m_strDirectory; Exit
// leaves m_strDirectory as the caller set it.
#pragma once

#include "framework/afxwin.h"

class CDirectoryDlg : public CDialog {
public:
    explicit CDirectoryDlg(CWnd* pParent = nullptr);

    CString m_strDirectory;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
