// The state file of the program groups, so that they outlive the server:
// $XDG_DATA_HOME/ombrelo/progman/groups.ini. Values are escaped as in desktop
// entries, so a name of any text stays on its line.
#pragma once

#include "ProgramGroups.h"

#include <string>
#include <string_view>

namespace progman {

std::string groupStatePath();
std::string groupStateText(const ProgramGroups& groups);
// What cannot be read is left out; a missing file gives no groups.
ProgramGroups parseGroupState(std::string_view text);

} // namespace progman
