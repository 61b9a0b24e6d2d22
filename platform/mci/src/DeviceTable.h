// The open devices by 16-bit ID, each with its type and, from the first
// command that needs it, the sound driver's device. An ID is the lowest one
// free, from 1. GUI thread only.
#pragma once

#include "Driver.h"

#include <map>
#include <memory>
#include <string>

namespace platform::mci {

struct OpenDevice {
    UINT id = 0;
    std::string typeName;
    std::unique_ptr<DriverDevice> device; // null until a command needs it
};

class DeviceTable {
public:
    static DeviceTable& instance();

    // Makes an ID for a device of the type; null when every ID is taken.
    OpenDevice* create(const std::string& typeName);
    OpenDevice* find(UINT id);
    void remove(UINT id);

private:
    std::map<UINT, OpenDevice> m_devices;
};

} // namespace platform::mci
