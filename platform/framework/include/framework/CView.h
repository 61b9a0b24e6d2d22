// CView: the window that shows a document inside a frame. The document
// template creates it dynamically and joins it to its document; it receives
// commands after the frame offers them and passes what it does not handle to
// its document. OnUpdate runs whenever the document calls UpdateAllViews.
#pragma once

#include "framework/CWnd.h"

class CDC;
class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // First display (and each reuse by New or Open): calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the default repaints the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Paints the view; called from WM_PAINT.
    virtual void OnDraw(CDC* pDC) = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();

protected:
    CView() = default;
    void PostNcDestroy() override;
    // Joins the view to the context's document.
    void joinDocument(CCreateContext* pContext);

    CDocument* m_pDocument = nullptr;

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};
