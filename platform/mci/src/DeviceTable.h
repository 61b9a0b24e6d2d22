// The open devices by 16-bit ID. An ID is the lowest one free, from 1.
// GUI thread only.
#pragma once

#include "Device.h"

#include <map>
#include <memory>

namespace platform::mci {

class DeviceTable {
public:
    static DeviceTable& instance();

    // Makes an ID for a device of the type ("waveaudio" or "sequencer");
    // null when the type is unknown or every ID is taken.
    Device* create(const std::string& typeName);
    Device* find(UINT id);
    void remove(UINT id);

private:
    std::map<UINT, std::unique_ptr<Device>> m_devices;
};

} // namespace platform::mci
