#include "Menu.h"

#include "Control.h"
#include "HandleTable.h"
#include "ResourceRegistry.h"
#include "Window.h"
#include "WindowWidget.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

using namespace platform::user;

namespace {

// A static local is built on first use, so the table exists whichever caller reaches it first. The
// three functions below work the same way.
HandleTable<Menu>& menus()
{
    static HandleTable<Menu> instance;
    return instance;
}

ResourceRegistry<MenuTemplate>& menuResources()
{
    static ResourceRegistry<MenuTemplate> instance;
    return instance;
}

ResourceRegistry<AcceleratorTable>& acceleratorResources()
{
    static ResourceRegistry<AcceleratorTable> instance;
    return instance;
}

HandleTable<AcceleratorTable>& accelerators()
{
    static HandleTable<AcceleratorTable> instance;
    return instance;
}

// Where an item is: its menu and index.
struct ItemRef {
    Menu* menu = nullptr;
    HMENU handle = 0;
    std::size_t index = 0;
};

// By position, looks in this menu alone. By command, tries this menu's own items first and then
// its popups, depth first, so an id present in both is found here. The handle returned is that of
// the menu holding the item, which may be a nested popup. A null menu means not found.
ItemRef locate(HMENU handle, UINT item, UINT flags)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return {};
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= menu->items.size())
            return {};
        return ItemRef { menu, handle, item };
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& it = menu->items[i];
        // Popup items and separators are passed over, since they have no command to match.
        if (it.popup == 0 && (it.flags & MF_SEPARATOR) == 0 && it.id == item)
            return ItemRef { menu, handle, i };
    }
    for (const MenuItem& it : menu->items) {
        if (it.popup != 0) {
            if (ItemRef found = locate(it.popup, item, flags); found.menu != nullptr)
                return found;
        }
    }
    return {};
}

// Rebuilds the bar if the menu is set on a window. A menu used just as a popup has no window, and
// needs none: its items are read again when it opens.
void changed(HMENU handle)
{
    Menu* m = findMenu(handle);
    if (m != nullptr && m->window != 0)
        refreshMenuBar(m->window);
}

MenuItem makeItem(UINT flags, UINT newItem, LPCSTR text)
{
    MenuItem item;
    // MF_BYPOSITION says how the call names its place and is no property of the item, so it is not
    // stored.
    item.flags = flags & ~MF_BYPOSITION;
    // The same argument is a menu handle or a command id, depending on MF_POPUP.
    if ((flags & MF_POPUP) != 0)
        item.popup = static_cast<HMENU>(newItem);
    else
        item.id = newItem;
    if ((flags & MF_SEPARATOR) == 0 && text != nullptr)
        item.text = text;
    return item;
}

enum class MenuKind { Bar, Popup };

// Builds a menu from its template, making each popup before the item that refers to it. Popups are
// marked as such at every level; the outermost menu is a bar when called from LoadMenuIndirect.
HMENU build(const MenuTemplate& items, MenuKind kind)
{
    HMENU handle = kind == MenuKind::Popup ? CreatePopupMenu() : CreateMenu();
    for (const MenuItemTemplate& t : items) {
        if ((t.flags & MF_POPUP) != 0) {
            HMENU sub = build(t.popup, MenuKind::Popup);
            AppendMenu(handle, t.flags, sub, t.text.c_str());
        } else {
            AppendMenu(handle, t.flags, t.id, t.text.c_str());
        }
    }
    return handle;
}

// Declared ahead because addAction and fillQtMenu call each other for nested popups.
void fillQtMenu(QMenu* qmenu, HMENU handle, HWND hwnd);

void addAction(QWidget* container, const MenuItem& item, HMENU handle, HWND hwnd)
{
    auto add = [container](QAction* action) { container->addAction(action); };
    if ((item.flags & MF_SEPARATOR) != 0) {
        auto* separator = new QAction(container);
        separator->setSeparator(true);
        add(separator);
        return;
    }
    bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    if (item.popup != 0) {
        auto* sub = new QMenu(toQt(item.text), container);
        HMENU popup = item.popup;
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, handle, hwnd] {
            int position = 0;
            if (Menu* parent = findMenu(handle)) {
                for (std::size_t i = 0; i < parent->items.size(); ++i) {
                    if (parent->items[i].popup == popup)
                        position = static_cast<int>(i);
                }
            }
            SendMessage(hwnd, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(position), FALSE));
            fillQtMenu(sub, popup, hwnd);
        });
        QObject::connect(sub, &QMenu::aboutToHide, sub,
            [hwnd] { SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(MENUSELECT_CLOSED, 0)); });
        sub->menuAction()->setEnabled(enabled);
        QObject::connect(sub->menuAction(), &QAction::hovered, sub, [hwnd, popup, handle, flags = item.flags] {
            SendMessage(hwnd, WM_MENUSELECT, popup, MAKELPARAM(static_cast<WORD>(flags | MF_POPUP), handle));
        });
        add(sub->menuAction());
        // Popups of popups are filled at once; the top ones when they open.
        if (qobject_cast<QMenu*>(container) != nullptr)
            fillQtMenu(sub, popup, hwnd);
        return;
    }
    auto* action = new QAction(toQt(item.text), container);
    action->setEnabled(enabled);
    if ((item.flags & MF_CHECKED) != 0) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    UINT id = item.id;
    QObject::connect(action, &QAction::triggered, action, [hwnd, id] { PostMessage(hwnd, WM_COMMAND, id, 0); });
    QObject::connect(action, &QAction::hovered, action, [hwnd, id, handle, flags = item.flags] {
        SendMessage(hwnd, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), handle));
    });
    add(action);
}

void fillQtMenu(QMenu* qmenu, HMENU handle, HWND hwnd)
{
    // The loop goes over a copy of the list, so removing is allowed. A plain action is a child of
    // the menu and is deleted itself; a submenu's action belongs to the submenu and goes with it.
    // Deletion is deferred because this can run while Qt is still handling a signal of the menu.
    for (QAction* old : qmenu->actions()) {
        qmenu->removeAction(old);
        if (old->parent() == qmenu)
            old->deleteLater();
        else if (QMenu* sub = old->menu())
            sub->deleteLater();
    }
    Menu* m = findMenu(handle);
    if (m == nullptr)
        return;
    for (const MenuItem& item : m->items)
        addAction(qmenu, item, handle, hwnd);
}

// Creates the bar at the first need and returns the same one afterwards. The result is null for a
// window whose frame is not a FrameWidget.
QMenuBar* ensureMenuBar(Window& w)
{
    if (w.menuBar == nullptr) {
        auto* frame = dynamic_cast<FrameWidget*>(w.frame.data());
        if (frame == nullptr)
            return nullptr;
        QMenuBar* bar = createMenuBar(frame);
        w.menuBar = bar;
        frame->setMenuBar(bar);
        bar->show();
    }
    return w.menuBar;
}

} // namespace

namespace platform::user {

QMenuBar* createMenuBar(QWidget* parent)
{
    // Set before the bar exists: a bar created without it first asks the
    // session bus for a global menu, on the way to the first window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    return bar;
}

Menu* findMenu(HMENU menu)
{
    return menus().find(menu);
}

// Answers -1 when no item has the command, which keeps it apart from 0, the flags of a plain
// enabled item.
int commandFlags(HMENU menu, UINT id)
{
    ItemRef ref = locate(menu, id, MF_BYCOMMAND);
    return ref.menu != nullptr ? static_cast<int>(ref.menu->items[ref.index].flags) : -1;
}

// Throws the bar's actions away and builds them again from the items, one action for each item in
// the same order; openMenuByMnemonic relies on that. If the menu no longer exists, the bar is left
// empty.
void refreshMenuBar(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->menuBar == nullptr)
        return;
    QMenuBar* bar = w->menuBar;
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
        // The submenu is tested first because its action is owned by it, not by the bar.
        if (QMenu* sub = old->menu())
            sub->deleteLater();
        else if (old->parent() == bar)
            old->deleteLater();
    }
    if (Menu* m = findMenu(w->menu)) {
        for (const MenuItem& item : m->items)
            addAction(bar, item, w->menu, hwnd);
    }
    if (auto* frame = dynamic_cast<FrameWidget*>(w->frame.data()))
        frame->arrange();
}

// Returns false when the key opened nothing. The window needs a visible bar.
bool openMenuByMnemonic(HWND hwnd, QChar letter)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->menuBar == nullptr || !w->menuBar->isVisible())
        return false;
    Menu* m = findMenu(w->menu);
    if (m == nullptr)
        return false;
    QList<QAction*> actions = w->menuBar->actions();
    // One index serves both lists, as action i was made from item i; the double bound covers a
    // moment when their lengths differ.
    for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(m->items.size()); ++i) {
        // A disabled entry does not end the search, so a later enabled one with the same letter
        // can still open.
        if (mnemonicOf(m->items[static_cast<std::size_t>(i)].text) == letter.toUpper() && actions[i]->isEnabled()) {
            w->menuBar->setActiveAction(actions[i]);
            return true;
        }
    }
    return false;
}

// Skips entries that are disabled or separators, and returns false when no other is left.
bool openFirstMenu(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->menuBar == nullptr || !w->menuBar->isVisible())
        return false;
    for (QAction* action : w->menuBar->actions()) {
        if (action->isEnabled() && !action->isSeparator()) {
            w->menuBar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

} // namespace platform::user

void RegisterMenu(HINSTANCE instance, UINT id, MenuTemplate menu)
{
    menuResources().add(instance, id, std::move(menu));
}

// Every call builds a new menu from the registered template, so changes to one loaded menu do not
// show in the next. An unknown name gives 0.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    const MenuTemplate* t = menuResources().find(instance, name);
    return t != nullptr ? LoadMenuIndirect(*t) : 0;
}

HMENU LoadMenuIndirect(const MenuTemplate& menu)
{
    return build(menu, MenuKind::Bar);
}

HMENU CreateMenu()
{
    return menus().add(std::make_unique<Menu>());
}

HMENU CreatePopupMenu()
{
    auto menu = std::make_unique<Menu>();
    menu->popup = true;
    return menus().add(std::move(menu));
}

// Destroys a menu together with the popups it holds, at every depth.
BOOL DestroyMenu(HMENU handle)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return FALSE;
    // The popup handles are copied out first, because the items holding them are gone once the
    // menu is removed.
    std::vector<HMENU> popups;
    for (const MenuItem& item : menu->items) {
        if (item.popup != 0)
            popups.push_back(item.popup);
    }
    // Detached while the handle still finds the menu, since SetMenu looks the old menu up to clear
    // its link. The second test leaves the window alone if it has another menu by now.
    if (Window* w = findWindow(menu->window); w != nullptr && w->menu == handle)
        SetMenu(menu->window, 0);
    menus().remove(handle);
    // A popup destroyed earlier on its own is no longer found, and the call just returns FALSE.
    for (HMENU popup : popups)
        DestroyMenu(popup);
    return TRUE;
}

// An appended popup belongs to this menu from here on, in that DestroyMenu on this menu destroys
// it too.
BOOL AppendMenu(HMENU handle, UINT flags, UINT newItem, LPCSTR text)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return FALSE;
    menu->items.push_back(makeItem(flags, newItem, text));
    changed(handle);
    return TRUE;
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT newItem, LPCSTR text)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr)
        return FALSE;
    if ((flags & MF_BYPOSITION) != 0) {
        std::size_t at = position > menu->items.size() ? menu->items.size() : position;
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), makeItem(flags, newItem, text));
        changed(handle);
        return TRUE;
    }
    ItemRef ref = locate(handle, position, MF_BYCOMMAND);
    if (ref.menu == nullptr)
        return FALSE;
    ref.menu->items.insert(
        ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index), makeItem(flags, newItem, text));
    changed(ref.handle);
    changed(handle);
    return TRUE;
}

BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, UINT newItem, LPCSTR text)
{
    ItemRef ref = locate(handle, position, flags);
    if (ref.menu == nullptr)
        return FALSE;
    // The whole item is replaced, so a check mark or gray state not given again in the flags is
    // lost.
    ref.menu->items[ref.index] = makeItem(flags, newItem, text);
    changed(ref.handle);
    changed(handle);
    return TRUE;
}

// Takes the item out but leaves its popup, if it has one, alive under its handle for use
// elsewhere; DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    ItemRef ref = locate(handle, position, flags);
    if (ref.menu == nullptr)
        return FALSE;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    changed(ref.handle);
    changed(handle);
    return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    ItemRef ref = locate(handle, position, flags);
    if (ref.menu == nullptr)
        return FALSE;
    // Read before the removal, which destroys the item. RemoveMenu then finds the same item, as
    // nothing has changed in between.
    HMENU popup = ref.menu->items[ref.index].popup;
    RemoveMenu(handle, position, flags);
    if (popup != 0)
        DestroyMenu(popup);
    return TRUE;
}

// The last argument carries both the way to find the item and its new state. Returns the former
// gray and disabled flags, or -1 when there is no such item. Enabling a grayed item thus returns
// MF_GRAYED and clears the flag.
int EnableMenuItem(HMENU handle, UINT item, UINT enable)
{
    ItemRef ref = locate(handle, item, enable);
    if (ref.menu == nullptr)
        return -1;
    UINT& flags = ref.menu->items[ref.index].flags;
    int previous = static_cast<int>(flags & (MF_GRAYED | MF_DISABLED));
    // Clears both state flags before setting the new ones, so the check mark and the other flags
    // survive.
    flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    changed(ref.handle);
    return previous;
}

// Works like EnableMenuItem, on the check mark alone: returns MF_CHECKED or 0 for the former
// state, and -1 when the item is not found.
int CheckMenuItem(HMENU handle, UINT item, UINT check)
{
    ItemRef ref = locate(handle, item, check);
    if (ref.menu == nullptr)
        return -1;
    UINT& flags = ref.menu->items[ref.index].flags;
    int previous = static_cast<int>(flags & MF_CHECKED);
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    changed(ref.handle);
    return previous;
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags)
{
    ItemRef ref = locate(handle, item, flags);
    if (ref.menu == nullptr)
        return static_cast<UINT>(-1);
    const MenuItem& it = ref.menu->items[ref.index];
    UINT state = it.flags;
    if (it.popup != 0) {
        Menu* sub = findMenu(it.popup);
        // For a popup the item count goes above the low byte of flags: three items add 0x300. A
        // popup whose menu is gone counts as having none.
        state = static_cast<UINT>(MF_POPUP | (it.flags & 0xFF) | ((sub != nullptr ? sub->items.size() : 0) << 8));
    }
    return state;
}

int GetMenuItemCount(HMENU handle)
{
    Menu* menu = findMenu(handle);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

// Answers -1 for a position out of range and for a popup, which has no id, and 0 for a separator.
UINT GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || position < 0 || position >= static_cast<int>(menu->items.size()))
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    if (item.popup != 0)
        return static_cast<UINT>(-1);
    return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    Menu* menu = findMenu(handle);
    if (menu == nullptr || position < 0 || position >= static_cast<int>(menu->items.size()))
        return 0;
    return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuString(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags)
{
    ItemRef ref = locate(handle, item, flags);
    if (ref.menu == nullptr) {
        // A failed lookup leaves an empty string, so a caller that ignores the result does not
        // read stale text.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return copyText(ref.menu->items[ref.index].text, buffer, size);
}

// Links menu and window both ways, or with handle 0 takes the menu and its bar away. Child windows
// and unknown handles are refused before anything changes. The menu taken off is not destroyed;
// its handle stays valid.
BOOL SetMenu(HWND hwnd, HMENU handle)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->isChild())
        return FALSE;
    Menu* menu = findMenu(handle);
    if (handle != 0 && menu == nullptr)
        return FALSE;
    // The old link is cleared before the new one is made, which also comes out right when the same
    // menu is set again.
    if (Menu* old = findMenu(w->menu))
        old->window = 0;
    w->menu = handle;
    if (menu != nullptr) {
        menu->window = hwnd;
        // The bar must exist first, since refreshMenuBar does nothing for a window without one.
        ensureMenuBar(*w);
        refreshMenuBar(hwnd);
    } else if (w->menuBar != nullptr) {
        QMenuBar* bar = w->menuBar;
        // The frame gives the bar up before it is deleted. The deletion is deferred, so the bar is
        // hidden at once.
        if (auto* frame = dynamic_cast<FrameWidget*>(w->frame.data()))
            frame->setMenuBar(nullptr);
        bar->hide();
        bar->deleteLater();
        w->menuBar = nullptr;
    }
    reportGeometry(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return (w != nullptr && w->isTopLevel()) ? w->menu : 0;
}

BOOL DrawMenuBar(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->menu == 0)
        return FALSE;
    refreshMenuBar(hwnd);
    return TRUE;
}

void RegisterAccelerators(HINSTANCE instance, UINT id, AcceleratorTable table)
{
    acceleratorResources().add(instance, id, std::move(table));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    const AcceleratorTable* t = acceleratorResources().find(instance, name);
    // The handle gets a copy of the table, so destroying it leaves the registered one ready for
    // the next load.
    return t != nullptr ? accelerators().add(std::make_unique<AcceleratorTable>(*t)) : 0;
}

// Returns 1 when the key was used, in which case the caller should not handle it further, and 0
// otherwise. The first entry that matches decides.
int TranslateAccelerator(HWND hwnd, HACCEL handle, MSG* msg)
{
    const AcceleratorTable* table = accelerators().find(handle);
    if (table == nullptr || msg == nullptr || !IsWindow(hwnd))
        return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return 0;
    // A negative key state has its high bit set, which means the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& entry : *table) {
        // A key-down message carries a virtual key in wParam, so entries without FVIRTKEY are
        // passed over.
        if ((entry.fVirt & FVIRTKEY) == 0 || entry.key != msg->wParam)
            continue;
        // The modifiers must match exactly: an entry for Ctrl+S does not answer Ctrl+Shift+S,
        // because its missing FSHIFT differs from the pressed Shift.
        if (((entry.fVirt & FSHIFT) != 0) != shift || ((entry.fVirt & FCONTROL) != 0) != control
            || ((entry.fVirt & FALT) != 0) != alt)
            continue;
        // A command whose menu item is grayed is swallowed, not sent.
        int flags = commandFlags(GetMenu(hwnd), entry.cmd);
        // A result of -1 means that the menu lacks the command or the window has no menu; the
        // command is then sent all the same.
        if (flags >= 0 && (flags & (MF_GRAYED | MF_DISABLED)) != 0)
            return 1;
        // The 1 in the high word of lParam marks the command as coming from an accelerator.
        SendMessage(hwnd, WM_COMMAND, entry.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
