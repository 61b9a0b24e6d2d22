// CFileDialog: the common Open or Save As dialog as a framework dialog. The
// caller may change m_ofn before DoModal (flags, filter index, the program's
// own template with OFN_ENABLETEMPLATE, hInstance and lpTemplateName). The
// framework adds its hook, through which a derived class receives the
// dialog's messages before the common dialog does: OnInitDialog (after the
// dialog has filled its lists; it loads the derived class's members with
// UpdateData FALSE), WM_PAINT and commands through the message map, and
// OnOK. CFileDialog::OnOK is the common dialog's own OK processing: it
// accepts the name in the file name box (1152), builds the full path in the
// current directory and ends the dialog with IDOK; OnCancel ends it with
// IDCANCEL. After IDOK, m_ofn.lpstrFile holds the path, m_ofn.nFileOffset
// the position of the name in it and m_ofn.nFilterIndex the chosen filter
// (1-based).
//
// Its help is that of the program's template when it runs on one, else that
// of the framework's Open or Save As dialog (AFX_IDD_FILEOPEN, _FILESAVE),
// unless the program set m_nIDHelp itself.
//
// Filters are given as "name|pattern|name|pattern||"; each bar becomes a NUL
// and the texts are kept as they are, blanks included.
#pragma once

#include "commdlg/commdlg.h"
#include "framework/CDialog.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
        CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    OPENFILENAME m_ofn;

    int DoModal() override;

    // Filters already separated by NULs (ending with two), as the framework
    // builds them for documents.
    void SetFilterStrings(const std::string& filters);

    CString GetPathName() const;
    CString GetFileName() const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    static UINT hookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bOpenFileDialog;
    std::string m_strFilter;
    std::string m_strDefExt;
    char m_szFileName[260] = {};
    char m_szFileTitle[64] = {};
};
