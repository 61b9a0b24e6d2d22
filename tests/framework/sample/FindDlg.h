// The sample's Find dialog: an Open dialog on the program's own template,
// with the file name box and the file list hidden, that answers with a
// directory. OK puts a placeholder name into the hidden box first, so the
// common dialog's OK builds a path in the chosen directory.
#pragma once

#include "framework/CFileDialog.h"

class CFindDlg : public CFileDialog {
public:
    explicit CFindDlg(CWnd* pParentWnd);

    BOOL m_bSubdirs = TRUE;
    BOOL m_bFirstPaint = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnHelpButton();
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
