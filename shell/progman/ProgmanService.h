// The PROGMAN service: carries out the command texts that programs send to
// the desktop's group server on the user's freedesktop menu. A text is
// carried out whole or not at all: it is parsed, applied to a copy of the
// groups, and only when every command succeeded are the menu files and the
// state file written. It writes nothing outside the user's menu directories
// and its state file.
#pragma once

#include "MenuFiles.h"
#include "ProgramGroups.h"
#include "dde/DdeServer.h"

#include <string>
#include <string_view>

namespace progman {

class ProgmanService {
public:
    // Reads the groups from the state file.
    ProgmanService(MenuLocations locations, std::string statePath);

    platform::dde::DdeServer::Answer execute(std::string_view text);
    bool exitRequested() const { return m_groups.exitRequested(); }
    const ProgramGroups& groups() const { return m_groups; }

    // The DDE handlers of the service on topic "PROGMAN".
    platform::dde::DdeServer::Handlers handlers();

private:
    bool write(const ProgramGroups& groups);

    MenuLocations m_locations;
    std::string m_statePath;
    ProgramGroups m_groups;
};

} // namespace progman
