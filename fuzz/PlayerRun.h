// The player for the fuzz targets of its inputs: the whole program, started
// once a process on Qt's offscreen platform, in the home the process runs
// in (scripts/fuzz.sh and the tests give each run one of its own), with the
// null sound output. Every message box is answered and every modal dialog
// cancelled as a person who wants nothing would, so no input waits.
#pragma once

#include "OmbreloApp.h"
#include "framework/testing/ProgramRun.h"

#include <string>

struct PlayerRun {
    COmbreloApp app;
    platform::framework::testing::ProgramRun run;

    // The running player; ends the process when it cannot start.
    static PlayerRun& get();
    // Writes bytes to a file below the home and gives its DOS path.
    static std::string writeHomeFile(const std::string& name, const std::string& bytes);

private:
    explicit PlayerRun(const char* modulePath);
};
