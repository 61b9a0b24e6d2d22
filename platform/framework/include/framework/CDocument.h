// CDocument: the data of a program, loaded from and saved to one file
// through Serialize. The framework drives it: OnNewDocument empties it,
// OnOpenDocument reads a file, OnSaveDocument writes one, SaveModified asks
// "Save Changes to %1?" before a modified document is replaced or closed.
//
// Saving never loses data: the file is written under a temporary name beside
// the target and renamed over it only once everything was written, so a
// failed save keeps the old file. Load and save failures are shown here,
// with the program's strings: 61729 not found, 61730 disk full, 61731/61732
// access denied, 61733/61734 other file errors, 61728 a malformed or short
// file, 61697/61698 anything else ("%1" is the path). A Serialize that has
// shown its own message ends the load with AfxThrowUserException, and no
// second message follows.
#pragma once

#include "framework/CCmdTarget.h"
#include "afx/CString.h"

#include <vector>

class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file name in upper case) and puts
    // the path at the top of the recent-file list when bAddToMRU.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Calls OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    // TRUE when the document may be replaced or closed: not modified, or
    // the user answered No, or Yes and the save worked.
    virtual BOOL SaveModified();
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    // Save under lpszPathName, or ask for a name (Save As) when it is null;
    // bReplace makes the saved file the document's path.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: under the path name, or through Save As when there is none or
    // the file cannot be written.
    BOOL DoFileSave();

    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    CFrameWnd* GetFrame() const;

protected:
    CDocument();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;

    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};
