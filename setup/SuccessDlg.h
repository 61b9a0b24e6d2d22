// The last page of a successful installation.
#pragma once

#include "framework/afxwin.h"

class CSuccessDlg : public CDialog {
public:
    explicit CSuccessDlg(CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
