// The search dialog: the common Open dialog on the program's template
// IDD_SEARCH, which keeps the directory, drive and file-type lists, hides
// the file-name box and the file list and adds "Search All Subdirectories".
// OK accepts the placeholder name "absJunk0" in the chosen directory; the
// caller takes the directory, the pattern of the chosen file type and the
// check box from the dialog after IDOK.
#pragma once

#include "FileSearch.h"

#include "framework/CFileDialog.h"
#include "framework/afxwin.h"

class CSearchDlg : public CFileDialog {
public:
    // An Open dialog on the program's template, starting in the current
    // directory, with the wave and MIDI file types.
    explicit CSearchDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bFirstPaint;    // from OnInitDialog until the first WM_PAINT
    BOOL m_bSearchSubdirs; // check box IDC_SEARCH_SUBDIRS

    // After IDOK: the chosen directory ("C:\" at a root, else "C:\DIR\SUB")
    // and the pattern of the chosen file type ("*.wav" or "*.mid").
    CString GetStartDirectory() const;
    LPCSTR GetSearchPattern() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnHelpButton();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    // Room for the placeholder's full path in any directory the dialog can
    // reach.
    char m_szPath[FOUND_PATH_SIZE] = {};
};
