#include "DeviceTable.h"

namespace platform::mci {

DeviceTable& DeviceTable::instance()
{
    static DeviceTable table;
    return table;
}

OpenDevice* DeviceTable::create(const std::string& typeName)
{
    UINT id = 1;
    for (const auto& [used, device] : m_devices) {
        if (used != id)
            break;
        ++id;
    }
    if (id == 0xFFFF)
        return nullptr; // 0xFFFF means every device in MCI
    return &m_devices.emplace(id, OpenDevice { id, typeName, nullptr }).first->second;
}

OpenDevice* DeviceTable::find(UINT id)
{
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : &it->second;
}

void DeviceTable::remove(UINT id)
{
    m_devices.erase(id);
}

} // namespace platform::mci
