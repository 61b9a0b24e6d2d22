// The hook in front of mciSendCommand, for tests that record the commands a
// program sends and make some of them fail (GUI thread only).
#pragma once

#include "kernel/wintypes.h"

#include <string>

namespace platform::mci {

// One command as mciSendCommand received and answered it.
struct CommandRecord {
    UINT device = 0;
    UINT message = 0;
    DWORD flags = 0;
    DWORD callback = 0;
    std::string deviceType; // MCI_OPEN with a type name
    DWORD typeId = 0;       // MCI_OPEN with MCI_OPEN_TYPE_ID
    std::string element;    // MCI_OPEN with MCI_OPEN_ELEMENT
    UINT openedId = 0;      // MCI_OPEN: the new device's ID
    DWORD from = 0;         // MCI_PLAY
    DWORD to = 0;
    DWORD timeFormat = 0; // MCI_SET
    DWORD item = 0;       // MCI_STATUS
    DWORD returned = 0;
    DWORD result = 0;
};

class CommandHook {
public:
    virtual ~CommandHook() = default;
    // True when the command is to return `error` without reaching a device.
    virtual bool takeFailure(UINT message, DWORD& error) = 0;
    virtual void record(const CommandRecord& command) = 0;
};

// Puts a hook in front of every command (null: none).
void setCommandHook(CommandHook* hook);

} // namespace platform::mci
