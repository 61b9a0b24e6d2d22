// Resources of a program (dialog templates, menus, accelerator tables,
// icons) registered by number for its instance handle.
#pragma once

#include "user/types.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace platform::user {

// A resource name: a number carried in the pointer, or "#<number>".
inline bool resourceNumber(LPCSTR name, UINT& id)
{
    if (name == nullptr)
        return false;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
        return true;
    }
    if (name[0] != '#')
        return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(name + 1, &end, 10);
    if (end == name + 1 || *end != '\0' || value > 0xFFFF)
        return false;
    id = static_cast<UINT>(value);
    return true;
}

template <typename T>
class ResourceRegistry {
public:
    T& add(HINSTANCE instance, UINT id, T value)
    {
        return m_entries.insert_or_assign(std::pair { instance, id }, std::move(value)).first->second;
    }
    const T* find(HINSTANCE instance, LPCSTR name) const
    {
        UINT id = 0;
        if (!resourceNumber(name, id))
            return nullptr;
        auto it = m_entries.find(std::pair { instance, id });
        return it != m_entries.end() ? &it->second : nullptr;
    }

private:
    std::map<std::pair<HINSTANCE, UINT>, T> m_entries;
};

} // namespace platform::user
