// The process's table of instances. Guarded by its own mutex: only the GUI
// thread uses it today, but it is cheap to keep safe.
#pragma once

#include "kernel/instance.h"

#include <map>
#include <mutex>
#include <string>

namespace platform::kernel {

class InstanceTable {
public:
    static InstanceTable& get();

    HINSTANCE program() const { return ProgramHandle; }
    HINSTANCE create(const std::string& linuxPath);
    void free(HINSTANCE instance);
    bool setStrings(HINSTANCE instance, std::span<const StringResource> table);
    std::optional<std::string> string(HINSTANCE instance, UINT id) const;
    std::optional<std::string> linuxPath(HINSTANCE instance) const;
    HINSTANCE resourceInstance() const;
    void setResourceInstance(HINSTANCE instance);

private:
    static constexpr HINSTANCE ProgramHandle = 0x0001;

    struct Instance {
        std::string linuxPath; // empty for the program: its executable
        std::map<UINT, std::string> strings;
    };

    InstanceTable();

    mutable std::mutex m_mutex;
    std::map<HINSTANCE, Instance> m_instances;
    HINSTANCE m_resourceInstance = ProgramHandle;
    HINSTANCE m_nextHandle = ProgramHandle + 1;
};

} // namespace platform::kernel
