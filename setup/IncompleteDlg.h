// The last page of an installation that did not succeed: setup is not complete.
#pragma once

#include "framework/afxwin.h"

class CIncompleteDlg : public CDialog {
public:
    explicit CIncompleteDlg(CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
