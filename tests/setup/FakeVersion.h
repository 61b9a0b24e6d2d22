// A stand-in for the version services' installation calls, linked into
// installer tests in place of the real ones: each call is recorded and
// answered from the test's script (an empty script answers "nothing found,
// installed").
#pragma once

#include "kernel/wintypes.h"

#include <deque>
#include <string>
#include <vector>

namespace setup_testing {

struct FindCall {
    UINT flags;
    std::string fileName, winDir, appDir;
    UINT curDirLen, destDirLen;
};

struct FindAnswer {
    UINT result = 0;
    std::string curDir;
    std::string destDir = "C:\\SYSTEM";
};

struct InstallCall {
    UINT flags;
    std::string srcFileName, destFileName, srcDir, destDir, curDir;
    std::string tmpFileBefore; // what the temporary-name buffer held
    UINT tmpFileLen;           // the length handed in
};

struct InstallAnswer {
    DWORD result = 0;
    // Written to the temporary-name buffer (its length lowered to it) when
    // not empty.
    std::string tmpFile;
};

struct FakeVersion {
    std::deque<FindAnswer> finds;
    std::deque<InstallAnswer> installs;
    std::vector<FindCall> findCalls;
    std::vector<InstallCall> installCalls;
};

FakeVersion& fakeVersion();

} // namespace setup_testing
