// What the help viewers show, for tests of the programs: a test opens help
// through WinHelp and checks the topic on screen here.
#pragma once

#include "kernel/wintypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::help::testing {

struct HelpViewerState {
    std::string fileName; // the help file as WinHelp was given it
    bool visible = false;
    std::optional<DWORD> context; // the topic shown; none for help on help or an error page
    std::string topicTitle;
    std::string notice; // e.g. that a context number has no topic
    std::string text;   // the topic as plain text
    std::string caption;
    std::int64_t iconKey = 0; // the window icon's QIcon::cacheKey
};

std::vector<HelpViewerState> helpViewerStates();
// Clicks a link ("topic:131085") in the viewer of that help file; false when
// no viewer shows that file.
bool clickHelpLink(const std::string& fileName, const std::string& href);
bool pressHelpBack(const std::string& fileName);

} // namespace platform::help::testing
