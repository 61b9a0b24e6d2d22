// The freedesktop menu entries of the program groups. A group is a menu
// folder: a directory entry and a menu file merged into the user's
// applications menu. An item is a desktop entry in that folder. Every file
// is named from the slugs, so its name holds nothing a group or item name
// brought in.
#pragma once

#include "ProgramGroups.h"

#include <map>
#include <string>

namespace progman {

struct MenuLocations {
    std::string applications;  // $XDG_DATA_HOME/applications
    std::string directories;   // $XDG_DATA_HOME/desktop-directories
    std::string mergedMenus;   // $XDG_CONFIG_HOME/menus/applications-merged
    std::string icons;         // $XDG_DATA_HOME/icons: the programs' own icons
};

MenuLocations userMenuLocations();

// Every file of the groups: its path and its whole text (the bytes of a
// program's own icon, which an item that names no image shows).
std::map<std::string, std::string> menuFiles(const ProgramGroups& groups, const MenuLocations& locations);

} // namespace progman
