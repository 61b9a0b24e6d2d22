#include "framework/CDocument.h"

#include "SaveFile.h"
#include "commdlg/commdlg.h"
#include "dos/dos.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/afxres.h"
#include "afx/CArchive.h"
#include "afx/CException.h"
#include "afx/CFile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outlive their document only while the frame is being torn down.
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    // Clears the template's link to this document while the object still exists.
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    if (CFrameWnd* pFrame = GetFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    // "C:\DATA\plan.txt" gives the title "PLAN.TXT". Without a backslash the search returns -1, so
    // the cut starts at 0 and keeps the whole name.
    m_strPathName = lpszPathName;
    // The title is the file name in upper case.
    CString strTitle = m_strPathName.Mid(m_strPathName.ReverseFind('\\') + 1);
    strTitle.MakeUpper();
    SetTitle(strTitle);
    if (bAddToMRU) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

void CDocument::AddView(CView* pView)
{
    // Adding a view twice has no effect, so one RemoveView is enough to take it out.
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // A document lives as long as it is shown.
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Works on a copy, because an OnUpdate that adds or removes a view would invalidate the
    // iteration over the list itself.
    std::vector<CView*> views = m_viewList;
    for (CView* pView : views) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

CFrameWnd* CDocument::GetFrame() const
{
    // With several views the first one decides; without a view there is no frame, and SetTitle
    // then just stores the title.
    return m_viewList.empty() ? nullptr : m_viewList.front()->GetParentFrame();
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        // Nothing was read: the document is as it was.
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    platform::framework::removeSaveLeftovers(lpszPathName);
    DeleteContents();
    SetModifiedFlag(TRUE); // dirty while it loads: a failure leaves a changed document
    try {
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        loadArchive.m_pDocument = this;
        Serialize(loadArchive);
        loadArchive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Serialize writes into the SaveFile, and only commit completes the save. If any step throws, the
// target is discarded, the user is told and the modified flag stays as it was.
BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    platform::framework::SaveFile target(lpszPathName);
    CFileException fe;
    if (!target.open(fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive saveArchive(&target.file(), CArchive::store | CArchive::bNoFlushOnDelete);
        saveArchive.m_pDocument = this;
        Serialize(saveArchive);
        // Close pushes the archive's buffered data into the file, so it must come before commit.
        saveArchive.Close();
        target.commit();
    } catch (CException* e) {
        target.discard();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Not deleted while its views go: destroying the frames destroys them.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        else
            pView->DestroyWindow();
        RemoveView(pView); // in case its window was already gone
    }
    DeleteContents();
    m_bAutoDelete = bAutoDelete;
    if (bAutoDelete)
        delete this;
}

// TRUE means the caller may go on and close. No discards the changes and returns TRUE; Yes returns
// the result of the save, so cancelling the file dialog or failing to write also stops the close.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, m_strTitle);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

namespace {

// Access errors and unlisted causes have separate messages for reading and writing; a bad path or
// a full disk has one for both.
UINT fileErrorPrompt(const CFileException& e, BOOL bSaving)
{
    switch (e.m_cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return AFX_IDP_FAILED_INVALID_PATH;
    case CFileException::diskFull:
        return AFX_IDP_FAILED_DISK_FULL;
    case CFileException::accessDenied:
    case CFileException::sharingViolation:
        return bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
    default:
        return bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
    }
}

} // namespace

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (dynamic_cast<CUserException*>(e) != nullptr)
        return; // the document has shown its own message
    UINT nIDP = nIDPDefault;
    if (auto* pFileException = dynamic_cast<CFileException*>(e)) {
        if (pFileException->m_cause != CFileException::none)
            nIDP = fileErrorPrompt(*pFileException, bSaving);
    } else if (auto* pArchiveException = dynamic_cast<CArchiveException*>(e)) {
        switch (pArchiveException->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            nIDP = AFX_IDP_FAILED_INVALID_FORMAT; // short or malformed
            break;
        default:
            break;
        }
    }
    CString prompt;
    AfxFormatString1(prompt, nIDP, lpszPathName);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDP);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr)
            return FALSE;
        newName = m_strPathName;
        if (bReplace && !newName.IsEmpty()) {
            // Propose the file's name alone: the dialog starts in the current
            // directory, which the program may have chosen for it.
            newName = newName.Mid(newName.ReverseFind('\\') + 1);
        } else if (bReplace) {
            // Propose the title, cut at the first character a file name
            // cannot hold, with the template's extension.
            newName = m_strTitle;
            for (int i = 0; i < newName.GetLength(); ++i) {
                if (CString(" #%;/\\").Find(newName[i]) >= 0) {
                    newName = newName.Left(i);
                    break;
                }
            }
            CString strExt;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt))
                newName += strExt;
        }
        if (!pApp->DoPromptFileName(
                newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE; // cancelled
    }
    if (!OnSaveDocument(newName))
        return FALSE; // the old file is untouched
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A file that cannot be written (read-only, or gone) is saved elsewhere.
    if (m_strPathName.IsEmpty() || _access(m_strPathName, _ACCESS_WRITE) != 0)
        return DoSave(nullptr);
    // The path is known and writable, so no dialog appears.
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // May delete this object, so it has to stay the last statement.
    OnCloseDocument();
}
