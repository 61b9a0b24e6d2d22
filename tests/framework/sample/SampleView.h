// The sample's form view: the document's lines in a list, and a few fields
// exchanged with the form.
#pragma once

#include "framework/afxwin.h"

class CSampleDoc;

class CSampleView : public CFormView {
    DECLARE_DYNCREATE(CSampleView)
public:
    DWORD m_dwCount = 5;
    int m_nMode = 1;
    BOOL m_bLoud = FALSE;
    CString m_strName;

    CSampleDoc* GetDocument() const;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnApply();
    void OnDblclkLines();
    void OnRouteAll();

    BOOL m_bLastApply = FALSE; // what the last Apply's UpdateData returned

protected:
    CSampleView();

    DECLARE_MESSAGE_MAP()
};
