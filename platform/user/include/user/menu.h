// Menus and accelerator tables, built from resource data. A window's menu bar
// (SetMenu) sends its owner WM_INITMENUPOPUP before a popup opens,
// WM_MENUSELECT as items are highlighted (so a status bar can show the
// prompt), and WM_COMMAND (wParam: the item's identifier, lParam 0), posted
// when an item is chosen. Texts use '&' for the mnemonic and '\t' before the
// shortcut text.
#pragma once

#include "user/types.h"

#include <string>
#include <vector>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// One item of a menu resource. A popup (MF_POPUP) has its items in popup;
// a separator has MF_SEPARATOR and no text.
struct MenuItemTemplate {
    std::string text;
    UINT id = 0;
    UINT flags = MF_STRING;
    std::vector<MenuItemTemplate> popup = {};
};
using MenuTemplate = std::vector<MenuItemTemplate>;

void RegisterMenu(HINSTANCE instance, UINT id, MenuTemplate menu);
// A new menu built from the registered resource, or 0.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const MenuTemplate& menu);

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its popups. A menu attached to a window is destroyed
// with the window.
BOOL DestroyMenu(HMENU menu);
// With MF_POPUP, newItem is the popup's HMENU.
BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
// RemoveMenu keeps a removed popup alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state, or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT enable);
int CheckMenuItem(HMENU menu, UINT item, UINT check);
// Flags of an item (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR...) or -1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// The identifier of the item at the position; -1 for a popup or no item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// A window's menu bar. SetMenu(hwnd, 0) removes it; the client area grows by
// its height. The previous menu is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Shows changes made to the window's menu bar.
BOOL DrawMenuBar(HWND hwnd);

// Accelerators: key is a virtual key with FVIRTKEY, a character otherwise.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = FVIRTKEY;
    WORD key = 0;
    WORD cmd = 0;
};
using AcceleratorTable = std::vector<ACCEL>;

void RegisterAccelerators(HINSTANCE instance, UINT id, AcceleratorTable table);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// When msg is a WM_KEYDOWN or WM_SYSKEYDOWN that matches an entry, sends
// WM_COMMAND (wParam: the entry's command, lParam MAKELPARAM(0, 1)) to hwnd
// and returns TRUE. A command whose menu item is grayed is not sent.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
