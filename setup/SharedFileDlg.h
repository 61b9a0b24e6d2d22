// The shared-file page: names the shared system file that the installer
// brings. OK installs it with version checking, Don't Update ends the page
// with IDC_DONT_UPDATE, Exit leaves the installation.
#pragma once

#include "framework/afxwin.h"

class CSharedFileDlg : public CDialog {
public:
    explicit CSharedFileDlg(CWnd* pParent = nullptr);

    CString m_strFileName;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnDontUpdate();

    DECLARE_MESSAGE_MAP()
};
