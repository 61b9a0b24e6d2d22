/*
 * Gives out numeric handles that stand for the program and its libraries, and keeps a Linux path
 * and a map of string resources under each handle. One table serves the whole process. Lookups
 * hold its mutex and return copies, so a result stays valid after the instance is freed. The
 * program's entry is made in the constructor and free leaves it in place.
 */
#include "InstanceTable.h"

#include <cassert>
#include <climits>
#include <unistd.h>

namespace platform::kernel {

InstanceTable& InstanceTable::get()
{
    static InstanceTable table;
    return table;
}

InstanceTable::InstanceTable()
{
    m_instances.emplace(ProgramHandle, Instance {});
}

HINSTANCE InstanceTable::create(const std::string& linuxPath)
{
    std::lock_guard lock(m_mutex);
    // Handles are 16-bit; skip 0 and any handle still in use when wrapping.
    while (m_nextHandle == 0 || m_instances.contains(m_nextHandle))
        ++m_nextHandle;
    // Moving the counter on delays the reuse of freed handles: the first create gives 2, and after
    // free(2) the next gives 3.
    const HINSTANCE handle = m_nextHandle++;
    m_instances.emplace(handle, Instance { linuxPath, {} });
    return handle;
}

void InstanceTable::free(HINSTANCE instance)
{
    std::lock_guard lock(m_mutex);
    if (instance != ProgramHandle)
        m_instances.erase(instance);
}

bool InstanceTable::setStrings(HINSTANCE instance, std::span<const StringResource> table)
{
    std::lock_guard lock(m_mutex);
    auto found = m_instances.find(instance);
    if (found == m_instances.end())
        return false;
    // The new table replaces the old one whole. When an id occurs twice, the last text wins.
    found->second.strings.clear();
    for (const auto& entry : table)
        found->second.strings[entry.id] = entry.text != nullptr ? entry.text : "";
    return true;
}

std::optional<std::string> InstanceTable::string(HINSTANCE instance, UINT id) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_instances.find(instance);
    if (found == m_instances.end())
        return std::nullopt;
    auto text = found->second.strings.find(id);
    if (text == found->second.strings.end())
        return std::nullopt;
    return text->second;
}

std::optional<std::string> InstanceTable::linuxPath(HINSTANCE instance) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_instances.find(instance);
    if (found == m_instances.end())
        return std::nullopt;
    if (instance != ProgramHandle)
        return found->second.linuxPath;
    // The program's own entry has no path, so the kernel is asked. readlink writes no NUL and cuts
    // silently, so a completely filled buffer counts as failure.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path))
        return std::nullopt;
    return std::string(path, static_cast<std::size_t>(length));
}

HINSTANCE InstanceTable::resourceInstance() const
{
    std::lock_guard lock(m_mutex);
    return m_resourceInstance;
}

void InstanceTable::setResourceInstance(HINSTANCE instance)
{
    std::lock_guard lock(m_mutex);
    m_resourceInstance = instance;
}

} // namespace platform::kernel
