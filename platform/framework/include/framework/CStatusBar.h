// CStatusBar: the strip at the bottom of a frame. SetIndicators gives its
// panes, one per identifier: ID_SEPARATOR makes the message pane, which
// stretches over the width the other panes leave; any other identifier
// makes a pane as wide as its string (the string of that number) in the
// bar's font, which shows that string until an update replaces it. In idle
// time the frame sends an update-command-UI request for each pane's
// identifier; a pane whose request finds no handler is disabled (blank).
#pragma once

#include "framework/CWnd.h"

#include <vector>

class CFrameWnd;

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    using CWnd::Create; // the window's own, beside the bar's
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const;
    // FALSE when the pane is disabled (it then shows nothing).
    BOOL IsPaneEnabled(int nIndex) const;
    void EnablePane(int nIndex, BOOL bEnable);
    // Width of a pane in pixels (the message pane: what is left).
    int GetPaneWidth(int nIndex) const;

    // Height the frame gives the bar.
    int GetHeight() const;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler);

private:
    struct Pane {
        UINT nID = 0;
        CString strText;
        int cxText = 0; // width of the sizing string; 0 for the message pane
        BOOL bEnabled = TRUE;
    };
    void repaint();

    std::vector<Pane> m_panes;
    DWORD m_dwBarStyle = 0;
};
