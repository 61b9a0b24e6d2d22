// The freedesktop menu entries of the program groups. A group is a menu
// folder: a directory entry and a menu file merged into the user's
// applications menu. An item is a desktop entry in that folder. Every file
// is named from the slugs, so its name holds nothing a group or item name
// brought in. A group without items has no folder: a menu shows no empty
// folder, and a failed AddItem leaves none behind.
#pragma once

#include "ProgramGroups.h"

#include <map>
#include <string>
#include <vector>

namespace progman {

struct MenuLocations {
    std::string applications; // $XDG_DATA_HOME/applications
    std::string directories;  // $XDG_DATA_HOME/desktop-directories
    std::string mergedMenus;  // $XDG_CONFIG_HOME/menus/applications-merged
    std::string icons;        // $XDG_DATA_HOME/icons: the programs' own icons
    // Where menu readers that name the merge directory after their prefixed
    // menu file look too (lxqt-applications-merged): each gets the same
    // menu files.
    std::vector<std::string> prefixedMergedMenus;
    // Links to programs whose path a desktop's launcher cannot be trusted
    // to read from an Exec line.
    std::string programs; // $XDG_DATA_HOME/ombrelo/progman/programs
};

MenuLocations userMenuLocations();

// Every file of the groups: its path and its whole text (the bytes of a
// program's own icon, which an item that names no image shows).
std::map<std::string, std::string> menuFiles(const ProgramGroups& groups, const MenuLocations& locations);

// Every link of the groups' items: its path and the program it names.
std::map<std::string, std::string> programLinks(const ProgramGroups& groups, const MenuLocations& locations);

} // namespace progman
