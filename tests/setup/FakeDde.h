// A stand-in for DDEML, linked into installer tests in place of the real
// one: a Program Manager that answers as the test says and a log of every
// call the installer made, in order.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace setup_testing {

struct FakeDde {
    bool initializeFails = false;
    bool serverRunning = true;
    // Commands ("CreateGroup", "AddItem"...) that Program Manager refuses.
    std::set<std::string> refused;
    // "initialize", "string PROGMAN", "connect PROGMAN PROGMAN",
    // "execute <text>", "disconnect", "free PROGMAN", "uninitialize".
    std::vector<std::string> log;
    // The texts of the execute transactions, in order.
    std::vector<std::string> commands;
};

FakeDde& fakeDde();

} // namespace setup_testing
