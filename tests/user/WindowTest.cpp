// Windows and messages: handles, creation and destruction, subclassing,
// the posted-message queue and the loop, painting, menus and geometry.
#include "UserTestSupport.h"

#include "user/qtbridge.h"

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <thread>

using namespace usertest;

namespace {

class WindowTest : public UserTest {};

// Makes a window of the recorder class with no parent or menu. It stays hidden unless the style
// includes WS_VISIBLE.
HWND createTopLevel(LPVOID param = nullptr, DWORD style = WS_OVERLAPPEDWINDOW)
{
    return CreateWindow(kRecorderClass, "Top", style, 10, 10, 300, 200, 0, 0, kInstance, param);
}

// The identifier travels in the menu argument, as is usual for a child window.
HWND createChild(HWND parent, int id)
{
    return CreateWindow(kRecorderClass, "Child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, static_cast<HMENU>(id),
        kInstance, nullptr);
}

TEST_F(WindowTest, CreationSendsNcCreateAndCreateWithTheCreationParameters)
{
    int marker = 7;
    std::vector<LPVOID> seen;
    // The reaction refers to locals of the test, so the window is destroyed before they go out of
    // scope. Returning false lets the message go on to DefWindowProc.
    setReaction([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_CREATE)
            seen.push_back(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        return false;
    });
    HWND hwnd = createTopLevel(&marker);
    ASSERT_NE(hwnd, 0);
    std::vector<UINT> messages = messagesFor(hwnd);
    auto nc = std::find(messages.begin(), messages.end(), WM_NCCREATE);
    auto create = std::find(messages.begin(), messages.end(), WM_CREATE);
    ASSERT_NE(nc, messages.end());
    ASSERT_NE(create, messages.end());
    EXPECT_LT(nc, create);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &marker);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, CreateReturningMinusOneFailsAndDestroysTheWindow)
{
    // Returning true makes the recorder hand back -1; with false the result would be ignored and
    // DefWindowProc would answer.
    setReaction([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CREATE)
            return false;
        result = -1;
        return true;
    });
    EXPECT_EQ(createTopLevel(), 0);
    // The failed call returns no handle, so the messages are counted over all windows.
    EXPECT_EQ(countOf(WM_DESTROY), 1);
    EXPECT_EQ(countOf(WM_NCDESTROY), 1);
}

TEST_F(WindowTest, UnknownClassOrChildWithoutParentIsRefused)
{
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, kInstance, nullptr), 0);
    EXPECT_EQ(CreateWindow(kRecorderClass, "", WS_CHILD, 0, 0, 10, 10, 0, 0, kInstance, nullptr), 0);
}

TEST_F(WindowTest, StaleHandleIsDetectedAndNeverReusedAtOnce)
{
    HWND first = createTopLevel();
    ASSERT_TRUE(IsWindow(first));
    DestroyWindow(first);
    EXPECT_FALSE(IsWindow(first));
    received().clear();
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
    EXPECT_TRUE(received().empty()) << "a stale handle reached a window procedure";
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(first));
    // With a reused handle, a caller that kept the first one would reach the wrong window.
    HWND second = createTopLevel();
    EXPECT_NE(second, first);
    DestroyWindow(second);
}

TEST_F(WindowTest, DestroyedWindowKeepsItsRecordUntilControlIsBackInTheLoop)
{
    const std::size_t before = platform::user::windowRecordCount();
    HWND parent = createTopLevel();
    createChild(parent, 5);
    std::size_t insideProcedure = 0;
    setReaction([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != WM_USER)
            return false;
        DestroyWindow(hwnd);
        platform::user::processPendingMessages(); // as a long operation does
        insideProcedure = platform::user::windowRecordCount();
        return true;
    });
    SendMessage(parent, WM_USER, 0, 0);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_EQ(insideProcedure, before + 2) << "a record was freed while its procedure ran";
    platform::user::processPendingMessages();
    EXPECT_EQ(platform::user::windowRecordCount(), before);
}

// WM_DESTROY goes from the top down and WM_NCDESTROY from the bottom up. A parent thus hears of
// its end while its children still exist, and gets its last message after theirs.
TEST_F(WindowTest, DestroyNotifiesParentBeforeChildrenAndChildrenDie)
{
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 5);
    HWND grandchild = createChild(child, 6);
    received().clear();
    DestroyWindow(parent);
    std::vector<HWND> destroyOrder;
    std::vector<HWND> ncDestroyOrder;
    for (const Received& r : received()) {
        if (r.message == WM_DESTROY)
            destroyOrder.push_back(r.hwnd);
        if (r.message == WM_NCDESTROY)
            ncDestroyOrder.push_back(r.hwnd);
    }
    EXPECT_EQ(destroyOrder, (std::vector<HWND> { parent, child, grandchild }));
    EXPECT_EQ(ncDestroyOrder, (std::vector<HWND> { grandchild, child, parent }));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, ChildKeepsIdentifierParentAndTabOrder)
{
    HWND parent = createTopLevel();
    HWND a = createChild(parent, 101);
    HWND b = createChild(parent, 102);
    EXPECT_EQ(GetDlgCtrlID(a), 101);
    EXPECT_EQ(GetParent(b), parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetDlgItem(parent, 102), b);
    EXPECT_TRUE(IsChild(parent, b));
    EXPECT_TRUE(IsChild(parent, createChild(a, 103))) << "a child's child is the parent's too";
    DestroyWindow(parent);
}

// A window procedure installed over another one.
WNDPROC g_previous = nullptr;
int g_subclassSaw = 0;
// Answers WM_USER + 1 itself and passes the rest to the procedure it replaced. g_previous has to
// be set before the window gets another message.
LRESULT subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1) {
        ++g_subclassSaw;
        return 99;
    }
    return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingRoutesMessagesThroughTheNewProcedure)
{
    HWND hwnd = createTopLevel();
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    ASSERT_NE(g_previous, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(hwnd, GWL_WNDPROC)), subclassProc);
    received().clear();
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(g_subclassSaw, 1);
    SendMessage(hwnd, WM_USER + 2, 3, 4);
    // Two messages were sent and one was recorded: the new procedure kept WM_USER + 1 and passed
    // on WM_USER + 2.
    ASSERT_EQ(received().size(), 1u) << "the old procedure did not get what the new one passed on";
    EXPECT_EQ(received()[0].message, WM_USER + 2);
    EXPECT_EQ(received()[0].wParam, 3u);
    SetWindowLong(hwnd, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_USERDATA), 1234);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, CreateHookSeesTheWindowBeforeItsProcedure)
{
    HWND hooked = 0;
    // Starts at 99 so that a hook that was never called cannot pass for one that saw an empty
    // record.
    std::size_t receivedBefore = 99;
    platform::user::setCreateHook([&](HWND hwnd, const CREATESTRUCT&) {
        hooked = hwnd;
        receivedBefore = received().size();
    });
    HWND hwnd = createTopLevel();
    // The hook is global and refers to locals, and TearDown does not remove it.
    platform::user::setCreateHook(nullptr);
    EXPECT_EQ(hooked, hwnd);
    EXPECT_EQ(receivedBefore, 0u);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, TextRoundTripsAndRetitlesTheFrame)
{
    HWND hwnd = createTopLevel();
    SetWindowText(hwnd, "Ombrelo - playlst");
    char buffer[64];
    // The returned length leaves out the final zero, so the title counts 17. With a buffer of 8, 7
    // characters and the zero fit.
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 17);
    EXPECT_STREQ(buffer, "Ombrelo - playlst");
    EXPECT_EQ(GetWindowText(hwnd, buffer, 8), 7);
    EXPECT_STREQ(buffer, "Ombrelo");
    EXPECT_EQ(platform::user::widgetOf(hwnd)->windowTitle(), QStringLiteral("Ombrelo - playlst"));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, StyleDecidesTheFrameTheDesktopIsAskedFor)
{
    enum class Kind { Window, OwnedWindow, Dialog };
    struct Case {
        const char* what;
        Kind kind;
        DWORD style;
        Qt::WindowFlags shown; // title bar, its buttons, or none
        Qt::WindowType type;
        bool resizable;
    };
    const Qt::WindowFlags title = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const DWORD caption = WS_CAPTION | WS_SYSMENU;
    const DWORD boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const std::vector<Case> cases = {
        { "an overlapped window", Kind::Window, WS_OVERLAPPEDWINDOW,
            title | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, Qt::Window, true },
        { "a frame without maximize box and thick frame", Kind::Window,
            WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME), title | Qt::WindowMinimizeButtonHint, Qt::Window,
            false },
        { "an owned window", Kind::OwnedWindow, WS_OVERLAPPED | caption, title, Qt::Dialog, false },
        { "a modal frame", Kind::Dialog, WS_POPUP | caption | DS_MODALFRAME, title, Qt::Dialog, false },
        { "a modal frame that asks for boxes and a thick frame", Kind::Dialog,
            WS_POPUP | caption | DS_MODALFRAME | boxes | WS_THICKFRAME, title, Qt::Dialog, false },
        { "a dialog without a modal frame", Kind::Dialog, WS_POPUP | caption | WS_MAXIMIZEBOX | WS_THICKFRAME,
            title | Qt::WindowMaximizeButtonHint, Qt::Dialog, true },
        { "a pop-up without caption", Kind::Dialog, WS_POPUP | DS_MODALFRAME, Qt::FramelessWindowHint, Qt::Dialog,
            false },
    };
    const Qt::WindowFlags asked
        = title | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint;
    HWND owner = createTopLevel();
    for (const Case& c : cases) {
        HWND hwnd = 0;
        if (c.kind == Kind::Dialog) {
            DialogTemplate t;
            t.style = c.style;
            t.cx = 100;
            t.cy = 50;
            t.caption = "Dialog";
            hwnd = CreateDialogIndirectParam(kInstance, &t, owner, nullptr, 0);
        } else {
            hwnd = CreateWindow(kRecorderClass, "Window", c.style, 10, 10, 300, 200,
                c.kind == Kind::OwnedWindow ? owner : 0, 0, kInstance, nullptr);
        }
        ASSERT_NE(hwnd, 0) << c.what;
        const QWidget* frame = platform::user::widgetOf(hwnd);
        EXPECT_EQ(frame->windowFlags() & asked, c.shown) << c.what;
        EXPECT_EQ(frame->windowType(), c.type) << c.what;
        EXPECT_EQ(frame->minimumSize() != frame->maximumSize(), c.resizable) << c.what;
        DestroyWindow(hwnd);
    }
    DestroyWindow(owner);
}

// A title bar may offer maximize whatever the window asked for (Qt's own
// title bars on Wayland do): a window of fixed size refuses it and keeps its
// size; a resizable one takes it.
TEST_F(WindowTest, OnlyAResizableWindowTakesAMaximizeItsTitleBarAsks)
{
    struct Case {
        const char* what;
        DWORD style;
        bool maximized;
    };
    const std::vector<Case> cases = {
        { "an overlapped window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, true },
        { "a main window of fixed size", (WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME)) | WS_VISIBLE,
            false },
    };
    for (const Case& c : cases) {
        HWND hwnd = CreateWindow(kRecorderClass, "Window", c.style, 10, 10, 300, 200, 0, 0, kInstance, nullptr);
        ASSERT_NE(hwnd, 0) << c.what;
        QWidget* frame = platform::user::widgetOf(hwnd);
        const QSize before = frame->size();
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(frame->isMaximized(), c.maximized) << c.what;
        if (!c.maximized) {
            EXPECT_EQ(frame->size(), before) << c.what;
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, CloseAsksTheWindowAndItsDefaultDestroysIt)
{
    bool refuse = true;
    // While refuse is true the reaction claims WM_CLOSE and the window stays. Afterwards the
    // message reaches DefWindowProc, which destroys the window.
    setReaction([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) { return message == WM_CLOSE && refuse; });
    HWND hwnd = createTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Closing the Qt widget stands in for the title bar's button and has to ask through WM_CLOSE
    // first.
    platform::user::widgetOf(hwnd)->close();
    EXPECT_TRUE(IsWindow(hwnd)) << "a window that kept WM_CLOSE was destroyed";
    EXPECT_EQ(countOf(WM_CLOSE, hwnd), 1);
    refuse = false;
    platform::user::widgetOf(hwnd)->close();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, PostedMessagesArriveInOrderFromTheLoop)
{
    HWND hwnd = createTopLevel();
    PostMessage(hwnd, WM_USER + 1, 1, 0);
    PostMessage(hwnd, WM_USER + 2, 2, 0);
    EXPECT_EQ(countOf(WM_USER + 1), 0) << "a posted message was delivered before the loop ran";
    platform::user::processPendingMessages();
    std::vector<UINT> user;
    // The messages of creation have lower numbers than WM_USER, so the filter leaves only the
    // posted ones.
    for (UINT m : messagesFor(hwnd)) {
        if (m > WM_USER)
            user.push_back(m);
    }
    EXPECT_EQ(user, (std::vector<UINT> { WM_USER + 1, WM_USER + 2 }));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, MessagePostedToAWindowDestroyedBeforeItsTurnIsDropped)
{
    HWND hwnd = createTopLevel();
    PostMessage(hwnd, WM_USER + 5, 0, 0);
    // The message is in the queue already; running the loop must discard it and not deliver it to
    // a stale handle.
    DestroyWindow(hwnd);
    platform::user::processPendingMessages();
    EXPECT_EQ(countOf(WM_USER + 5), 0);
}

TEST_F(WindowTest, PostingFromAnotherThreadReachesTheGuiThreadInOrder)
{
    HWND hwnd = createTopLevel();
    constexpr int kCount = 200;
    std::vector<WPARAM> order;
    std::thread::id guiThread = std::this_thread::get_id();
    bool allOnGuiThread = true;
    // Message 199 is the last one posted and ends the loop with code 3. A single call on another
    // thread leaves allOnGuiThread false for good.
    setReaction([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message != WM_USER + 7)
            return false;
        allOnGuiThread = allOnGuiThread && std::this_thread::get_id() == guiThread;
        order.push_back(wParam);
        if (wParam == kCount - 1)
            PostQuitMessage(3);
        return true;
    });
    // The loop below starts while this thread may still be posting. It takes the handle by value
    // and touches none of the test's changing locals.
    std::thread poster([hwnd] {
        for (int i = 0; i < kCount; ++i)
            PostMessage(hwnd, WM_USER + 7, static_cast<WPARAM>(i), 0);
    });
    int code = platform::user::runMessageLoop(nullptr);
    // A thread must be joined before its object is destroyed, or the program terminates.
    poster.join();
    EXPECT_EQ(code, 3);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], static_cast<WPARAM>(i));
    EXPECT_TRUE(allOnGuiThread);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, IdleRunsWhenTheQueueIsEmptyWithCountsFromZero)
{
    HWND hwnd = createTopLevel();
    std::vector<LONG> counts;
    bool messageSeenBeforeIdle = false;
    setReaction([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        // Stays true only if no idle call came before the message.
        if (message == WM_USER + 3)
            messageSeenBeforeIdle = counts.empty();
        return false;
    });
    PostMessage(hwnd, WM_USER + 3, 0, 0);
    // Returning TRUE asks for another idle call with the next count. Calls 0 and 1 do so; call 2
    // posts the quit message and returns FALSE.
    int code = platform::user::runMessageLoop([&](LONG count) {
        counts.push_back(count);
        if (count == 2) {
            PostQuitMessage(0);
            return FALSE;
        }
        return TRUE;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messageSeenBeforeIdle);
    EXPECT_EQ(counts, (std::vector<LONG> { 0, 1, 2 }));
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, PaintComesWhenInvalidAndBeginPaintValidates)
{
    int paints = 0;
    bool validateInHandler = true;
    setReaction([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != WM_PAINT)
            return false;
        ++paints;
        if (!validateInHandler)
            return false; // DefWindowProc validates
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        EXPECT_NE(platform::user::painterOf(dc), nullptr);
        EndPaint(hwnd, &ps);
        return true;
    });
    HWND hwnd = createTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Showing the window may paint it already. Those paints are run and the count is reset, so the
    // loop starts from a valid window.
    platform::user::processPendingMessages();
    ValidateRect(hwnd, nullptr);
    paints = 0;
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    // Both ways of validating must hold: first the reaction paints with BeginPaint, then
    // DefWindowProc does the work.
    for (bool validate : { true, false }) {
        validateInHandler = validate;
        InvalidateRect(hwnd, nullptr, TRUE);
        EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));
        int before = paints;
        // UpdateWindow paints at once, without the loop, so the count has risen by 1 when it
        // returns.
        UpdateWindow(hwnd);
        EXPECT_EQ(paints, before + 1);
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "paint left the window invalid";
        UpdateWindow(hwnd);
        EXPECT_EQ(paints, before + 1) << "a valid window was painted again";
    }
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, MenuBarTakesRoomFromTheClientAreaUntilRemoved)
{
    HWND hwnd = createTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before;
    GetClientRect(hwnd, &before);
    HMENU menu = LoadMenuIndirect(MenuTemplate { { "&File", 0, MF_POPUP, { { "E&xit", 57665 } } } });
    ASSERT_TRUE(SetMenu(hwnd, menu));
    EXPECT_EQ(GetMenu(hwnd), menu);
    RECT with;
    GetClientRect(hwnd, &with);
    EXPECT_LT(with.bottom, before.bottom);
    EXPECT_EQ(with.right, before.right);
    ASSERT_TRUE(SetMenu(hwnd, 0));
    RECT after;
    GetClientRect(hwnd, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(GetMenuItemCount(menu), 1) << "SetMenu(0) must not destroy the old menu";
    DestroyMenu(menu);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, MoveWindowReportsSizeAndGivesTheClientRect)
{
    HWND parent = createTopLevel();
    HWND child = createChild(parent, 1);
    received().clear();
    MoveWindow(child, 5, 6, 70, 40, TRUE);
    // The client rectangle starts at 0, 0, so its right and bottom are the width and height; the
    // position 5, 6 does not enter.
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 40);
    bool sized = false;
    for (const Received& m : received()) {
        // lParam holds the width in its low word and the height in its high word. A later WM_SIZE
        // overwrites the finding, so the last one counts.
        if (m.hwnd == child && m.message == WM_SIZE)
            sized = LOWORD(static_cast<DWORD>(m.lParam)) == 70 && HIWORD(static_cast<DWORD>(m.lParam)) == 40;
    }
    EXPECT_TRUE(sized);
    DestroyWindow(parent);
}

TEST_F(WindowTest, DisablingAChildAndHidingIt)
{
    HWND parent = createTopLevel(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = createChild(parent, 1);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(EnableWindow(child, FALSE)) << "EnableWindow returns whether it was disabled";
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_FALSE(platform::user::widgetOf(child)->isEnabled());
    EXPECT_TRUE(EnableWindow(child, TRUE));
    ShowWindow(child, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(child, SW_SHOW);
    // The child keeps its own visible state; hiding the parent is enough to make IsWindowVisible
    // false.
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
    DestroyWindow(parent);
}

TEST_F(WindowTest, SystemColourChangeReachesTopLevelWindows)
{
    HWND hwnd = createTopLevel();
    HWND child = createChild(hwnd, 1);
    // A colour no other test reads: a colour set stays set for the process.
    int index = COLOR_APPWORKSPACE;
    COLORREF grey = RGB(192, 192, 192);
    SetSysColors(1, &index, &grey);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), grey);
    EXPECT_EQ(countOf(WM_SYSCOLORCHANGE, hwnd), 1);
    EXPECT_EQ(countOf(WM_SYSCOLORCHANGE, child), 0);
    DestroyWindow(hwnd);
}

} // namespace
