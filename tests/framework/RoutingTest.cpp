#include "ProgramFixture.h"

namespace {

using Routing = SampleProgram;

struct RouteCase {
    UINT nID;
    const char* handler;
};

TEST_F(Routing, CommandGoesToViewThenDocumentThenFrameThenApplication)
{
    // Each command is handled by its target and every target after it on
    // the road; the first one on the road must win.
    const RouteCase cases[] = {
        { ID_ROUTE_ALL, "view all" },
        { ID_ROUTE_DOC, "document doc" },
        { ID_ROUTE_FRAME, "frame frame" },
        { ID_ROUTE_APP, "application app" },
    };
    document()->m_strText = "enables ID_ROUTE_DOC";
    for (const RouteCase& c : cases) {
        sampleLog().clear();
        m_run->Command(c.nID);
        std::vector<std::string> expected { c.handler };
        if (c.nID == ID_ROUTE_DOC)
            expected.insert(expected.begin(), "document update"); // the command is checked first
        EXPECT_EQ(sampleLog(), expected) << "command " << c.nID;
    }
}

TEST_F(Routing, UpdateCommandUiTakesTheSameRoad)
{
    class Probe : public CCmdUI {
    public:
        void Enable(BOOL bOn) override
        {
            CCmdUI::Enable(bOn);
            m_enabled = bOn;
        }
        int m_enabled = -1;
    };
    Probe probe;
    probe.m_nID = ID_ROUTE_DOC;
    EXPECT_TRUE(probe.DoUpdate(frame(), TRUE));
    EXPECT_EQ(probe.m_enabled, FALSE); // the document's handler: no text yet
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "document update" });

    // Without an update handler anywhere, a command with a handler on the
    // road is enabled and one without is not.
    Probe handled;
    handled.m_nID = ID_ROUTE_APP;
    handled.DoUpdate(frame(), TRUE);
    EXPECT_EQ(handled.m_enabled, TRUE);
    Probe unhandled;
    unhandled.m_nID = 40000;
    unhandled.DoUpdate(frame(), TRUE);
    EXPECT_EQ(unhandled.m_enabled, FALSE);
}

TEST_F(Routing, DisabledCommandDoesNotRun)
{
    // The document disables ID_ROUTE_DOC while it has no text.
    m_run->Command(ID_ROUTE_DOC);
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "document update" });
}

TEST_F(Routing, ControlNotificationsReachTheFormView)
{
    HWND hList = ::GetDlgItem(view()->m_hWnd, IDC_LINES);
    ASSERT_NE(hList, 0);
    ::SendMessage(view()->m_hWnd, WM_COMMAND, IDC_LINES, MAKELPARAM(hList, LBN_SELCHANGE));
    EXPECT_TRUE(sampleLog().empty());
    ::SendMessage(view()->m_hWnd, WM_COMMAND, IDC_LINES, MAKELPARAM(hList, LBN_DBLCLK));
    EXPECT_EQ(sampleLog(), std::vector<std::string> { "lines double-click" });
}

TEST_F(Routing, MenuItemsAreUpdatedBeforeTheirPopupOpens)
{
    HWND hFrame = frame()->m_hWnd;
    HMENU hFile = ::GetSubMenu(::GetMenu(hFrame), 0);
    auto grayed = [hFile](UINT nID) { return (::GetMenuState(hFile, nID, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    ::SendMessage(hFrame, WM_INITMENUPOPUP, hFile, MAKELPARAM(0, 0));
    EXPECT_FALSE(grayed(ID_FILE_NEW));  // the application's
    EXPECT_FALSE(grayed(ID_FILE_SAVE)); // the document's
    EXPECT_FALSE(grayed(ID_NOTES_FIND));
    EXPECT_TRUE(grayed(ID_NOTES_PRINT));    // no handler anywhere on the road
    EXPECT_TRUE(grayed(ID_FILE_MRU_FILE1)); // the placeholder of an empty list
}

TEST_F(Routing, ChangedSystemColoursReachTheFramesHandler)
{
    int nIndex = COLOR_BTNFACE;
    COLORREF clrOld = ::GetSysColor(nIndex);
    COLORREF clrNew = RGB(10, 20, 30);
    ::SetSysColors(1, &nIndex, &clrNew);
    ::SetSysColors(1, &nIndex, &clrOld);
    EXPECT_EQ(sampleLog(), (std::vector<std::string> { "frame colours", "frame colours" }));
}

} // namespace
