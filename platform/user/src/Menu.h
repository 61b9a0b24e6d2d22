// Menus as data, and the Qt menu bar that shows a window's menu.
#pragma once

#include "user/menu.h"

#include <QChar>

class QMenuBar;
class QWidget;

#include <string>
#include <vector>

namespace platform::user {

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = MF_STRING;
    HMENU popup = 0;
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
    HWND window = 0; // the window whose menu bar this is
};

Menu* findMenu(HMENU menu);
// A menu bar drawn in its window, where the frame lays it out.
QMenuBar* createMenuBar(QWidget* parent);
// The flags of the item with this command anywhere in the menu, or -1.
int commandFlags(HMENU menu, UINT id);
// Rebuilds the window's menu bar from its menu.
void refreshMenuBar(HWND hwnd);
// Opens the popup of the window's menu bar whose mnemonic is letter; FALSE
// when there is none.
bool openMenuByMnemonic(HWND hwnd, QChar letter);
// Opens the first popup of the window's menu bar (F10).
bool openFirstMenu(HWND hwnd);

} // namespace platform::user
