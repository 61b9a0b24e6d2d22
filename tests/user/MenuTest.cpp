// Menus from resource data and accelerator tables, dispatching WM_COMMAND.
#include "UserTestSupport.h"

#include "user/qtbridge.h"

#include <QMenu>
#include <QMenuBar>

using namespace usertest;

namespace {

constexpr UINT kNew = 57600;
constexpr UINT kOpen = 57601;
constexpr UINT kSave = 57603;
constexpr UINT kSearch = 32768;
constexpr UINT kRecent = 57616;
constexpr UINT kExit = 57665;
constexpr UINT kHelp = 57669;
constexpr UINT kContextHelp = 57668;
constexpr UINT kAbout = 57664;

// The first popup has eight entries with its separators counted, and the tests address them by
// position: 4 is the first separator, 5 the grayed recent file, 7 the exit item.
MenuTemplate playerMenu()
{
    return {
        { "Play &List", 0, MF_POPUP,
            {
                { "&New\tCtrl+N", kNew },
                { "&Open...\tCtrl+O", kOpen },
                { "&Save\tCtrl+S", kSave },
                { "Sea&rch...", kSearch },
                { "", 0, MF_SEPARATOR },
                { "Recent File", kRecent, MF_GRAYED },
                { "", 0, MF_SEPARATOR },
                { "E&xit", kExit },
            } },
        { "&Help", 0, MF_POPUP, { { "&About OMBRELO...", kAbout } } },
    };
}

// Ctrl+R is bound to an item that starts grayed, which lets a test check that an accelerator for a
// grayed item sends nothing.
AcceleratorTable playerAccelerators()
{
    return {
        { FVIRTKEY | FCONTROL, 'N', kNew },
        { FVIRTKEY | FCONTROL, 'S', kSave },
        { FVIRTKEY, VK_F1, kHelp },
        { FVIRTKEY | FSHIFT, VK_F1, kContextHelp },
        { FVIRTKEY | FCONTROL, 'R', kRecent },
    };
}

class MenuTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // The menu has to be registered before LoadMenu below asks for it.
        RegisterMenu(kInstance, 2, playerMenu());
        RegisterAccelerators(kInstance, 2, playerAccelerators());
        m_frame = CreateWindow(kRecorderClass, "Ombrelo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0,
            LoadMenu(kInstance, MAKEINTRESOURCE(2)), kInstance, nullptr);
        ASSERT_NE(m_frame, 0);
        // Creating the frame has already sent it messages, so the record is emptied to leave only
        // what a test causes.
        received().clear();
    }
    void TearDown() override
    {
        // A test's hook refers to that test's locals, which are gone by now, so it is removed
        // before the calls below cause more messages.
        platform::user::setPreTranslateHook(nullptr);
        // One test destroys the frame itself. The handle is then stale, and DestroyWindow merely
        // returns false for it.
        DestroyWindow(m_frame);
        UserTest::TearDown();
    }
    // Keeps the WM_COMMAND messages of the frame, as wParam and lParam pairs in the order they
    // came. The result is a copy, so call it again after more messages.
    std::vector<std::pair<WPARAM, LPARAM>> commands() const
    {
        std::vector<std::pair<WPARAM, LPARAM>> result;
        for (const Received& r : received()) {
            if (r.hwnd == m_frame && r.message == WM_COMMAND)
                result.emplace_back(r.wParam, r.lParam);
        }
        return result;
    }
    QMenuBar* menuBar() const { return platform::user::widgetOf(m_frame)->findChild<QMenuBar*>(); }
    QMenu* popup(int index) const { return menuBar()->actions()[index]->menu(); }

    HWND m_frame = 0;
};

TEST_F(MenuTest, ResourceMenuHasItsPopupsItemsAndStates)
{
    HMENU bar = GetMenu(m_frame);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 8);
    EXPECT_EQ(GetMenuItemID(file, 0), kNew);
    EXPECT_EQ(GetMenuItemID(file, 4), 0u) << "a separator's identifier is 0";
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup has no identifier";
    char text[64];
    // The identifier is looked for inside the popups too, though the call names the bar. The
    // length leaves out the final zero: 8 characters for the name, 1 tab and 6 for the shortcut
    // make 15.
    EXPECT_EQ(GetMenuString(bar, kOpen, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(bar, kRecent, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // EnableMenuItem returns the state from before the call, hence MF_GRAYED here; for an unknown
    // identifier it returns -1.
    EXPECT_EQ(EnableMenuItem(bar, kRecent, MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, kRecent, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(EnableMenuItem(bar, 12345, MF_GRAYED), -1);
}

TEST_F(MenuTest, RecentFileItemsReplaceThePlaceholder)
{
    HMENU bar = GetMenu(m_frame);
    HMENU file = GetSubMenu(bar, 0);
    // InsertMenu puts the new item in front of the one named, so the placeholder moves from
    // position 5 to 6.
    ASSERT_TRUE(InsertMenu(file, kRecent, MF_BYCOMMAND | MF_STRING, kRecent + 1, "&2 c:\\b.omb"));
    // The new flags replace the old ones, so leaving out MF_GRAYED is what enables the item.
    ASSERT_TRUE(ModifyMenu(file, kRecent, MF_BYCOMMAND | MF_STRING, kRecent, "&1 c:\\a.omb"));
    EXPECT_EQ(GetMenuItemID(file, 5), kRecent + 1);
    EXPECT_EQ(GetMenuItemID(file, 6), kRecent);
    char text[32];
    GetMenuString(file, kRecent, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 c:\\a.omb");
    EXPECT_EQ(GetMenuState(file, kRecent, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ASSERT_TRUE(DeleteMenu(file, kRecent + 1, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 8);
    EXPECT_FALSE(DeleteMenu(file, kRecent + 1, MF_BYCOMMAND));
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommand)
{
    QMenu* file = popup(0);
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    EXPECT_EQ(countOf(WM_INITMENUPOPUP, m_frame), 1);
    QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_FALSE(items[5]->isEnabled()) << "the grayed item can be chosen";
    EXPECT_EQ(items[0]->text(), QStringLiteral("&New\tCtrl+N"));
    items[7]->trigger();
    EXPECT_TRUE(commands().empty()) << "a menu command must wait for the loop";
    platform::user::processPendingMessages();
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].first, kExit);
    EXPECT_EQ(commands()[0].second, 0);
}

TEST_F(MenuTest, HighlightedItemIsReportedForItsPrompt)
{
    QMenu* file = popup(0);
    emit file->aboutToShow();
    emit file->actions()[3]->hovered();
    bool reported = false;
    for (const Received& r : received()) {
        // The low word of lParam holds the item's flags and the high word the popup's handle, so
        // the comparison needs handles that fit in 16 bits.
        if (r.message == WM_MENUSELECT && r.wParam == kSearch)
            reported = HIWORD(static_cast<DWORD>(r.lParam)) == GetSubMenu(GetMenu(m_frame), 0);
    }
    EXPECT_TRUE(reported);
    emit file->aboutToHide();
    const Received& last = received().back();
    EXPECT_EQ(last.message, WM_MENUSELECT);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(last.lParam)), 0xFFFF) << "closing the menu is reported";
    EXPECT_EQ(HIWORD(static_cast<DWORD>(last.lParam)), 0);
}

TEST_F(MenuTest, AcceleratorsSendCommandsWithTheirModifiers)
{
    HACCEL table = LoadAccelerators(kInstance, MAKEINTRESOURCE(2));
    ASSERT_NE(table, 0);
    platform::user::setPreTranslateHook([&](MSG& msg) { return TranslateAccelerator(m_frame, table, &msg); });
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        UINT command; // 0: none
    };
    const std::vector<Case> cases = {
        { Qt::Key_N, Qt::ControlModifier, kNew }, { Qt::Key_S, Qt::ControlModifier, kSave },
        { Qt::Key_F1, Qt::NoModifier, kHelp }, { Qt::Key_F1, Qt::ShiftModifier, kContextHelp },
        { Qt::Key_N, Qt::NoModifier, 0 }, { Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, 0 },
        { Qt::Key_R, Qt::ControlModifier, 0 }, // its menu item is grayed
    };
    for (const Case& c : cases) {
        received().clear();
        pressKey(c.key, c.modifiers, m_frame);
        std::vector<std::pair<WPARAM, LPARAM>> sent = commands();
        if (c.command == 0) {
            EXPECT_TRUE(sent.empty()) << "key " << c.key;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << "key " << c.key;
        EXPECT_EQ(sent[0].first, c.command);
        EXPECT_EQ(HIWORD(static_cast<DWORD>(sent[0].second)), 1) << "an accelerator says so in the high word";
    }
}

TEST_F(MenuTest, AltAndAMnemonicOrF10OpensAPopup)
{
    // The mnemonic is the letter after the ampersand, so Alt+H finds "&Help" at index 1.
    pressKey(Qt::Key_H, Qt::AltModifier, m_frame);
    EXPECT_EQ(menuBar()->activeAction(), menuBar()->actions()[1]);
    menuBar()->setActiveAction(nullptr);
    pressKey(Qt::Key_F10, Qt::NoModifier, m_frame);
    EXPECT_EQ(menuBar()->activeAction(), menuBar()->actions()[0]);
}

TEST_F(MenuTest, DestroyingTheWindowDestroysItsMenu)
{
    HMENU bar = GetMenu(m_frame);
    HMENU file = GetSubMenu(bar, 0);
    DestroyWindow(m_frame);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(file), -1);
}

} // namespace
