#include "framework/CDialog.h"

#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
    , m_nIDTemplate(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
    m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName)
    , m_nIDTemplate(
          IS_INTRESOURCE(lpszTemplateName) ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszTemplateName)) : 0)
    , m_pParentWnd(pParentWnd)
{
    m_nIDHelp = m_nIDTemplate;
}

CDialog::~CDialog() = default;

HWND CDialog::ownerWindow() const
{
    if (m_pParentWnd != nullptr)
        return m_pParentWnd->m_hWnd;
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != nullptr ? pMainWnd->m_hWnd : 0;
}

BOOL CDialog::dialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDialog = reinterpret_cast<CDialog*>(lParam);
    // The binding must come first: OnInitDialog works on the controls through the object's window.
    pDialog->SubclassWindow(hWnd);
    return pDialog->OnInitDialog();
}

int CDialog::DoModal()
{
    const DialogTemplate* pTemplate = FindDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName);
    if (pTemplate == nullptr)
        return -1;
    int nResult = ::DialogBoxIndirectParam(
        AfxGetResourceHandle(), pTemplate, ownerWindow(), &CDialog::dialogProc, reinterpret_cast<LPARAM>(this));
    // The window system destroyed the dialog; the object is unbound by then.
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // TRUE leaves it to the system to focus the first control.
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the exchange has shown why; the dialog stays open
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
