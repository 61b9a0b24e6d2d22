#include "DeviceTable.h"

#include "SequencerDevice.h"
#include "WaveDevice.h"

namespace platform::mci {

DeviceTable& DeviceTable::instance()
{
    static DeviceTable table;
    return table;
}

Device* DeviceTable::create(const std::string& typeName)
{
    UINT id = 1;
    for (const auto& [used, device] : m_devices) {
        if (used != id)
            break;
        ++id;
    }
    if (id == 0xFFFF)
        return nullptr;  // 0xFFFF means every device in MCI
    std::unique_ptr<Device> device;
    if (typeName == "waveaudio")
        device = std::make_unique<WaveDevice>(id);
    else if (typeName == "sequencer")
        device = std::make_unique<SequencerDevice>(id);
    else
        return nullptr;
    Device* raw = device.get();
    m_devices.emplace(id, std::move(device));
    return raw;
}

Device* DeviceTable::find(UINT id)
{
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : it->second.get();
}

void DeviceTable::remove(UINT id)
{
    m_devices.erase(id);
}

} // namespace platform::mci
