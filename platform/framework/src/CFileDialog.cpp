#include "framework/CFileDialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(
    BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd)
    , m_ofn {}
    , m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags;
    m_ofn.nFilterIndex = 1;
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    if (lpszFileName != nullptr) {
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    }
    if (lpszFilter != nullptr) {
        std::string filter = lpszFilter;
        std::replace(filter.begin(), filter.end(), '|', '\0');
        SetFilterStrings(filter);
    }
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::SetFilterStrings(const std::string& filters)
{
    m_strFilter = filters;
    m_ofn.lpstrFilter = m_strFilter.c_str(); // std::string keeps a NUL after the last one too
}

int CFileDialog::DoModal()
{
    if (m_nIDHelp == 0) {
        const bool ownTemplate = (m_ofn.Flags & OFN_ENABLETEMPLATE) != 0 && IS_INTRESOURCE(m_ofn.lpTemplateName);
        if (ownTemplate)
            m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(m_ofn.lpTemplateName));
        else
            m_nIDHelp = m_bOpenFileDialog ? AFX_IDD_FILEOPEN : AFX_IDD_FILESAVE;
    }
    m_ofn.hwndOwner = ownerWindow();
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = &CFileDialog::hookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    if (m_hWnd != 0)
        Detach(); // the dialog is gone
    return bResult ? IDOK : IDCANCEL;
}

UINT CFileDialog::hookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // From now on the dialog's messages go through the object's map first.
    auto* pDialog = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
    pDialog->SubclassWindow(hWnd);
    return static_cast<UINT>(pDialog->OnInitDialog());
}

BOOL CFileDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

// Passes OK to the file dialog's own handling instead of CDialog::OnOK, which would store fields
// and close at once.
void CFileDialog::OnOK()
{
    ::FileDialogDefaultOK(m_hWnd);
}

void CFileDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    CString strPath(m_ofn.lpstrFile);
    // nFileOffset is where the name starts in the path: 8 in "C:\DATA\PLAN.TXT", giving
    // "PLAN.TXT". An offset past the end gives an empty name.
    return m_ofn.nFileOffset <= strPath.GetLength() ? strPath.Mid(m_ofn.nFileOffset) : CString();
}
