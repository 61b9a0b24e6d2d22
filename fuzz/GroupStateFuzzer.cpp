// The group server's state file of any bytes, as it reads it at start: what
// it keeps of it is written back the same way a second time, and the menu
// files made from it stay in the menu directories.
#include "GroupState.h"
#include "MenuFileChecks.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const progman::ProgramGroups groups = progman::parseGroupState(text);
    const std::string stored = progman::groupStateText(groups);
    if (progman::groupStateText(progman::parseGroupState(stored)) != stored)
        std::abort();

    const progman::MenuLocations locations { "/data/applications", "/data/desktop-directories",
        "/config/menus/applications-merged", "/data/icons", { "/config/menus/lxqt-applications-merged" },
        "/data/ombrelo/progman/programs" };
    for (const auto& [path, file] : progman::menuFiles(groups, locations))
        checkMenuFile(locations, path, file);
    return 0;
}
