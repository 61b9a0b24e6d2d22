// The welcome page: Continue goes on, Exit leaves the installation.
#pragma once

#include "framework/afxwin.h"

class CWelcomeDlg : public CDialog {
public:
    explicit CWelcomeDlg(CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
