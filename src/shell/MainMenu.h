#pragma once
// The main window's menu tree as designed: every item in order with its level, name, caption
// (with its access key), shortcut and the state it has when the window opens. The window builds
// its menu bar from this table; the enabling rules live in MenuState.

#include <QString>

#include <vector>

struct MenuItemDesign {
    int level;            // 1 for the menu bar, 2 for its drop-downs, ...
    QString name;         // objectName of the item ("mnuAdmitNew")
    QString caption;      // "-" for a separator
    QString shortcut;     // empty, or the key sequence in portable form ("Ctrl+X")
    bool hidden = false;  // created invisible
    bool disabled = false;  // created greyed out
};

// The whole tree in menu order. An item followed by one of a deeper level opens a submenu.
const std::vector<MenuItemDesign>& MainMenuDesign();

// The design row of name, or nullptr.
const MenuItemDesign* FindMenuDesign(const QString& name);

// True when the item opens a submenu (the next row is one level deeper).
bool HasSubmenu(const QString& name);
