#include "framework/CCmdTarget.h"

#include "framework/CCmdUI.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, AfxHandler() } };
    static const AFX_MSGMAP messageMap = { nullptr, entries };
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, int nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; !std::holds_alternative<std::monostate>(pEntry->pfn);
             ++pEntry) {
            if (pEntry->nMessage == nMessage && pEntry->nCode == nCode && pEntry->nID == nID)
                return pEntry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_COMMAND, nCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    // A caller that passes pHandlerInfo only asks whether a handler exists: it gets the entry, and
    // nothing runs.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return TRUE;
    }
    CallEntry(*pEntry, 0, 0, pExtra);
    return TRUE;
}

LRESULT CCmdTarget::CallEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam, void* pExtra)
{
    struct Caller {
        CCmdTarget* target;
        WPARAM wParam;
        LPARAM lParam;
        void* pExtra;
        LRESULT operator()(std::monostate) const { return 0; }
        LRESULT operator()(void (CCmdTarget::*pfn)()) const
        {
            (target->*pfn)();
            return 0;
        }
        LRESULT operator()(void (CCmdTarget::*pfn)(CCmdUI*)) const
        {
            (target->*pfn)(static_cast<CCmdUI*>(pExtra));
            return 0;
        }
        LRESULT operator()(LRESULT (CCmdTarget::*pfn)(WPARAM, LPARAM)) const { return (target->*pfn)(wParam, lParam); }
        LRESULT operator()(int (CCmdTarget::*pfn)(LPCREATESTRUCT)) const
        {
            return (target->*pfn)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        }
    };
    return std::visit(Caller { this, wParam, lParam, pExtra }, entry.pfn);
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}
