// The play list form: the document's text as a list of entries, one a
// line, the play duration settings and the transport buttons. The view
// only reads the document. The list box's caret marks the entry played
// next; its selection marks the entries that runs and steps visit.
#pragma once

#include "framework/afxwin.h"

class COmbreloDoc;

// Transport play modes (m_nPlayMode): what started the current play.
constexpr int PLAY_IDLE = 1;      // no run in progress
constexpr int PLAY_NEXT = 2;      // single play of the caret entry
constexpr int PLAY_SELECTION = 3; // run through the selected entries
constexpr int PLAY_PREVIOUS = 4;  // single play after stepping back
constexpr int PLAY_STOPPED = 5;   // the user stopped the play

class OmbreloVw : public CFormView {
    DECLARE_DYNCREATE(OmbreloVw)
protected:
    OmbreloVw();

public:
    ~OmbreloVw() override;

    DWORD m_dwDuration;  // partial play duration in seconds (combo box 107)
    int m_nPlayDuration; // 0 "Entire File", 1 "Partial"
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

    // The transport: plays go through the playback engine, which notifies
    // this window when each ends.
    BOOL CheckPlayList();
    BOOL PlayCaretEntry(BOOL bEntireFile, int* pResult);
    void OnPlaySelection();
    void OnNext();
    void OnPrevious();
    void OnStop();
    void OnPlayFile();
    void OnDblclkPlayList();
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Plays the caret entry, skipping entries that fail while the user
    // answers OK; FALSE when nothing started.
    BOOL RunFromCaret();
    // Back to the idle set of buttons and mode.
    void IdleEnd();
};

// The lowest and highest selected entry of a list box; -1 when the list
// box is missing or empty (or, for the highest, nothing is selected).
int GetFirstSelected(CWnd* pListBox);
int GetLastSelected(CWnd* pListBox);
