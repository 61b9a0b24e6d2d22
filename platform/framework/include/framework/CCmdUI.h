// The update-command-UI request: the framework builds one for each menu item
// or status bar pane it is about to show and routes it like the command
// itself; the handler that receives it says whether the item is enabled and
// what it shows. The plain request updates a menu item (m_hMenu) or a window
// (m_pOther); status bar panes have their own.
#pragma once

#include "kernel/wintypes.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
public:
    UINT m_nID = 0;           // command or pane identifier
    UINT m_nIndex = 0;        // menu item or pane index
    UINT m_nIndexMax = 0;     // number of items or panes
    HMENU m_hMenu = 0;        // the menu being updated, or 0
    CWnd* m_pOther = nullptr; // the status bar being updated, or null

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCSTR lpszText);

    // Routes the request to pTarget. Without an update handler the item is
    // enabled exactly when some target handles the command, if
    // bDisableIfNoHandler; left alone otherwise. TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    // TRUE once Enable, SetCheck or SetText was called during an update.
    BOOL m_bEnableChanged = FALSE;
};
