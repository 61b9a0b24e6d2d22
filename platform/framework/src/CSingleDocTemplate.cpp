#include "framework/CSingleDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/afxres.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(
    UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    delete m_pOnlyDoc; // its destructor leaves the template
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Clearing the pointer keeps the destructor from deleting a document that is already gone.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strTitle;
    // The template's own name comes first, then the shared resource string, then the literal.
    if (!GetDocString(strTitle, docName) && !strTitle.LoadString(AFX_IDS_UNTITLED))
        strTitle = "Untitled";
    pDocument->SetTitle(strTitle);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;
    m_bOpenCancelled = FALSE;

    if (pDocument != nullptr) {
        // Reuse the one document, its frame and its view.
        if (!pDocument->SaveModified()) {
            m_bOpenCancelled = TRUE;
            return nullptr;
        }
        pFrame = pDocument->GetFrame();
        bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE); // the frame may not ask again
    } else {
        pDocument = CreateNewDocument();
        if (pDocument == nullptr) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        bCreated = TRUE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        if (pFrame == nullptr) {
            // A view made and destroyed on the way has closed the document.
            if (m_pOnlyDoc == pDocument)
                delete pDocument;
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
    }

    CWinApp* pApp = AfxGetApp();
    if (bCreated && pApp != nullptr && pApp->m_pMainWnd == nullptr)
        pApp->m_pMainWnd = pFrame; // InitialUpdateFrame shows it

    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // The failure has been reported.
            if (bCreated) {
                pFrame->DestroyWindow();
            } else if (!pDocument->IsModified()) {
                // Nothing was read: the old document is intact.
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                // The old contents are gone: start a new document instead.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
                InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
            }
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }

    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
