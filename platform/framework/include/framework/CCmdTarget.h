// Command targets and message maps. A class that handles messages declares a
// map with DECLARE_MESSAGE_MAP() and defines it in its .cpp between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(); a lookup walks
// the class's own map first, then its base class's map, and so on up to
// CCmdTarget, so the first entry found in the most derived class wins.
//
//   BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
//       ON_WM_SYSCOLORCHANGE()
//       ON_WM_CREATE()
//       ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIME, OnUpdateTime)
//   END_MESSAGE_MAP()
//
// Every entry is checked by the compiler: the handler must be a member of the
// class (or of one of its bases) with the signature the entry calls:
//   ON_COMMAND(id, f), ON_BN_CLICKED(id, f), ON_LBN_DBLCLK(id, f),
//   ON_CONTROL(code, id, f)
//                                         void f()
//   ON_UPDATE_COMMAND_UI(id, f)           void f(CCmdUI* pCmdUI)
//   ON_MESSAGE(message, f)                LRESULT f(WPARAM wParam, LPARAM lParam)
//   ON_WM_CREATE()                        int OnCreate(LPCREATESTRUCT lpCreateStruct)
//   ON_WM_PAINT()                         void OnPaint()
//   ON_WM_SYSCOLORCHANGE()                void OnSysColorChange()
//   ON_WM_CLOSE()                         void OnClose()
// A handler of a base class is named with the base's name, as in
// ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew).
//
// Commands travel as OnCmdMsg(nID, nCode, pExtra, pHandlerInfo): CN_COMMAND for
// a command or a control notification (nCode is then the notification code;
// BN_CLICKED is 0 = CN_COMMAND), CN_UPDATE_COMMAND_UI with a CCmdUI* in pExtra.
// Targets that route further (frame, view, document, application) override
// OnCmdMsg; the road is frame -> active view -> document -> frame ->
// application.
#pragma once

#include <type_traits>
#include <variant>

#include "framework/CCmdUI.h"
#include "framework/CObject.h"
#include "user/messages.h"
#include "user/types.h"

using LPCREATESTRUCT = CREATESTRUCT*;

class CCmdTarget;
class CCmdUI;

// The handler of a map entry, with the signature it is called with; empty
// (std::monostate) marks the end of a map.
using AfxHandler = std::variant<std::monostate,
    void (CCmdTarget::*)(),                  // commands, notifications, WM_PAINT...
    void (CCmdTarget::*)(CCmdUI*),           // update-command-UI
    LRESULT (CCmdTarget::*)(WPARAM, LPARAM), // ON_MESSAGE
    int (CCmdTarget::*)(LPCREATESTRUCT)>;    // WM_CREATE

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND for commands, notifications and update-UI
    int nCode;     // notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;      // command or control identifier; 0 for window messages
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null at the root (CCmdTarget)
    const AFX_MSGMAP_ENTRY* lpEntries;
};

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg instead of calling the handler: lets the framework ask
// whether anyone handles a command without running it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks the command up in this object's map chain and calls the handler.
    // TRUE when a handler was found (and called, unless pHandlerInfo is given).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor, nested: the cursor returns when the last one ends.
    void BeginWaitCursor();
    void EndWaitCursor();

    // The first entry of the map chain for a window message (nID 0) or a
    // command/notification; null when there is none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, int nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls an entry's handler on this object.
    LRESULT CallEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam, void* pExtra);
};

namespace platform::framework {

// Each entry's handler is converted to the CCmdTarget member of the same
// signature; the compiler checks that signature here.
template <class T, class Signature>
struct MemberOf;
template <class T, class R, class... Args>
struct MemberOf<T, R(Args...)> {
    using Type = R (T::*)(Args...);
    using Root = R (CCmdTarget::*)(Args...);
};

// pfn is not deduced, so a handler of a base class converts to a member of
// the map's class.
template <class T, class Signature>
AFX_MSGMAP_ENTRY mapEntry(UINT nMessage, int nCode, UINT nID, typename MemberOf<T, Signature>::Type pfn)
{
    static_assert(std::is_base_of_v<CCmdTarget, T>);
    return { nMessage, nCode, nID, AfxHandler(static_cast<typename MemberOf<T, Signature>::Root>(pfn)) };
}

} // namespace platform::framework

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// The map's braces open in one macro and close in the other, which a
// formatter cannot follow.
// clang-format off
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                      \
            {0, 0, 0, AfxHandler()}};                                  \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &messageMap;                                                    \
    }
// clang-format on

#define ON_COMMAND(id, memberFxn) \
    platform::framework::mapEntry<ThisClass, void()>(WM_COMMAND, CN_COMMAND, (id), &ThisClass::memberFxn),
#define ON_CONTROL(code, id, memberFxn) \
    platform::framework::mapEntry<ThisClass, void()>(WM_COMMAND, (code), (id), &ThisClass::memberFxn),
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                  \
    platform::framework::mapEntry<ThisClass, void(CCmdUI*)>( \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), &ThisClass::memberFxn),
#define ON_MESSAGE(message, memberFxn) \
    platform::framework::mapEntry<ThisClass, LRESULT(WPARAM, LPARAM)>((message), 0, 0, &ThisClass::memberFxn),
#define ON_WM_CREATE() \
    platform::framework::mapEntry<ThisClass, int(LPCREATESTRUCT)>(WM_CREATE, 0, 0, &ThisClass::OnCreate),
#define ON_WM_PAINT() platform::framework::mapEntry<ThisClass, void()>(WM_PAINT, 0, 0, &ThisClass::OnPaint),
#define ON_WM_SYSCOLORCHANGE() \
    platform::framework::mapEntry<ThisClass, void()>(WM_SYSCOLORCHANGE, 0, 0, &ThisClass::OnSysColorChange),
#define ON_WM_CLOSE() platform::framework::mapEntry<ThisClass, void()>(WM_CLOSE, 0, 0, &ThisClass::OnClose),
