// CFormView: a view whose client area is a dialog template of the program,
// created as a child dialog of the frame. Its controls notify the view, so
// the view's message map handles their commands and notifications.
// OnInitialUpdate loads the controls from the members (UpdateData FALSE)
// and then calls OnUpdate. ResizeParentToFit sizes the frame around the form.
#pragma once

#include "framework/CView.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, CCreateContext* pContext = nullptr) override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // Sizes the parent frame so that its view area is exactly the form;
    // with bShrinkOnly it only ever makes the frame smaller.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    UINT GetTemplateID() const { return m_nIDTemplate; }

    // Enter and Escape that no handler takes are dropped: a form is not
    // ended like a dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CFormView(UINT nIDTemplate);

    UINT m_nIDTemplate;
    SIZE m_sizeForm; // the form's size in pixels, from its template

    DECLARE_MESSAGE_MAP()
};
