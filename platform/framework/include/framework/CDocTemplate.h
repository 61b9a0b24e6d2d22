// Document templates join a document class, a frame class and a view class
// under one resource number: the frame's menu, accelerators and icon, the
// view's form, and the document string of that number. The document string
// has seven fields separated by line feeds (see DocStringIndex).
#pragma once

#include "framework/CCmdTarget.h"
#include "afx/CString.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle, // caption of the frame
        docName,     // title of a document that has no file yet
        fileNewName, // name of the document type
        filterName,  // first filter of the file dialogs, e.g. "Play Lists (*.omb)"
        filterExt,   // its extension, e.g. ".omb"; Save As adds it to a bare name
        regFileTypeId,
        regFileTypeName,
    };

    ~CDocTemplate() override;

    // FALSE when the document string has no such field (or it is empty).
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual CDocument* CreateNewDocument();
    // A frame loaded from the template's resource, with its view joined to
    // the document; null when the frame could not be created.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    // A new document (lpszPathName null) or the file opened; null on failure,
    // which has been reported.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual CDocument* GetOnlyDocument() const = 0;

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // Loads the document string (the first time) from the string table.
    void LoadTemplate();

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    // Set by OpenDocumentFile: TRUE when it returned null because the user
    // cancelled the "Save Changes" question, not because the open failed.
    BOOL m_bOpenCancelled = FALSE;

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
        const CRuntimeClass* pViewClass);
};
