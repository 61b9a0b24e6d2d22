// The sample's document: a text that is the whole file, refused when the
// file is longer than kMaxNotesLength.
#pragma once

#include "framework/afxwin.h"

class CSampleDoc : public CDocument {
    DECLARE_DYNCREATE(CSampleDoc)
public:
    CString m_strText;

    void DeleteContents() override;
    void Serialize(CArchive& ar) override;

    void OnRouteAll();
    void OnRouteDoc();
    void OnUpdateRouteDoc(CCmdUI* pCmdUI);
    void OnFind();

    // What the last Find ended with.
    CString m_strFindDirectory;
    DWORD m_nFindFilterIndex = 0;
    BOOL m_bFindSubdirs = FALSE;

protected:
    CSampleDoc();

    DECLARE_MESSAGE_MAP()
};
