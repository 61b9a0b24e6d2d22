// The play list form: the document's text as a list of entries, one a
// line, the play duration settings and the transport buttons. The view
// only reads the document. The list box's caret marks the entry played
// next; its selection marks the entries that runs and steps visit.
#pragma once

#include "framework/afxwin.h"

class COmbreloDoc;

// Transport play modes (m_nPlayMode).
constexpr int PLAY_IDLE = 1;

class OmbreloVw : public CFormView {
    DECLARE_DYNCREATE(OmbreloVw)
protected:
    OmbreloVw();

public:
    ~OmbreloVw() override;

    DWORD m_dwDuration;   // partial play duration in seconds (combo box 107)
    int m_nPlayDuration;  // 0 "Entire File", 1 "Partial"
    int m_nPlayMode;

    COmbreloDoc* GetDocument() const;

    CWnd* GetListBox() const;
    void FillPlayList();
    void SelectAllEntries();
    void EnableControls(BOOL bIdle);
    void FocusPlayList(CWnd* pListBox);
    void GetEntryText(CWnd* pListBox, int nIndex, CString& rText);
    BOOL MoveToNextSelected();
    BOOL MoveToPreviousSelected();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void OnEntireFile();
    void OnPartial();
    void OnSelectAll();

    DECLARE_MESSAGE_MAP()
};

// The lowest and highest selected entry of a list box; -1 when the list
// box is missing or empty (or, for the highest, nothing is selected).
int GetFirstSelected(CWnd* pListBox);
int GetLastSelected(CWnd* pListBox);
