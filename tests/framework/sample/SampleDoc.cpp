#include "SampleDoc.h"

#include "FindDlg.h"
#include "SampleLog.h"
#include "afx/CArchive.h"
#include "afx/CException.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)

BEGIN_MESSAGE_MAP(CSampleDoc, CDocument)
    ON_COMMAND(ID_NOTES_FIND, OnFind)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_DOC, OnRouteDoc)
    ON_UPDATE_COMMAND_UI(ID_ROUTE_DOC, OnUpdateRouteDoc)
END_MESSAGE_MAP()

CSampleDoc::CSampleDoc() = default;

void CSampleDoc::DeleteContents()
{
    m_strText.Empty();
}

void CSampleDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.Write(static_cast<const char*>(m_strText), static_cast<UINT>(m_strText.GetLength()));
        return;
    }
    DWORD dwLength = ar.GetFile()->GetLength();
    // A file of exactly 1000 bytes still loads. The user exception ends the load after the message
    // has been shown.
    if (dwLength > kMaxNotesLength) {
        AfxMessageBox(AFX_IDP_FILE_TOO_LARGE);
        AfxThrowUserException();
    }
    char* buffer = m_strText.GetBuffer(static_cast<int>(dwLength));
    UINT nRead = ar.Read(buffer, dwLength);
    // Both paths must call ReleaseBuffer, which sets the string's length; a short read keeps the
    // bytes that arrived.
    if (nRead < dwLength) {
        m_strText.ReleaseBuffer(static_cast<int>(nRead));
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    m_strText.ReleaseBuffer(static_cast<int>(dwLength));
}

void CSampleDoc::OnRouteAll()
{
    sampleLog().push_back("document all");
}

void CSampleDoc::OnRouteDoc()
{
    sampleLog().push_back("document doc");
}

void CSampleDoc::OnUpdateRouteDoc(CCmdUI* pCmdUI)
{
    sampleLog().push_back("document update");
    pCmdUI->Enable(!m_strText.IsEmpty());
}

void CSampleDoc::OnFind()
{
    CFindDlg dlg(AfxGetMainWnd());
    if (dlg.DoModal() != IDOK)
        return;
    CString strPath = dlg.m_ofn.lpstrFile;
    int nOffset = dlg.m_ofn.nFileOffset;
    // A root keeps its backslash: "C:\absJunk0" has offset 3 and gives "C:\", while
    // "C:\NOTES\absJunk0" has offset 9 and gives "C:\NOTES".
    m_strFindDirectory = nOffset == 3 ? strPath.Left(3) : strPath.Left(nOffset - 1);
    m_nFindFilterIndex = dlg.m_ofn.nFilterIndex;
    m_bFindSubdirs = dlg.m_bSubdirs;
}
