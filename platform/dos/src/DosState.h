// The process's drive table, current drive and per-drive current
// directories. Built from platform.ini and the working directory on first
// use; reset when the configuration is read again. Guarded by a mutex.
#pragma once

#include "dos/DosPath.h"

#include <array>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace platform::dos {

class DosState {
public:
    static constexpr int DriveCount = 26;
    // The drives mapped when platform.ini says nothing: the home directory
    // and the file system's root.
    static constexpr int HomeDrive = 3;  // C:
    static constexpr int RootDrive = 26; // Z:

    static DosState& get();

    void reset();

    int currentDrive();
    bool setCurrentDrive(int drive);

    // With info, the whole path is also looked up with links followed and
    // its status given there (when it exists).
    base::Result<DosLocation> resolve(std::string_view dosPath, struct stat* info = nullptr);
    // drive 0 is the current drive.
    base::Result<DosLocation> currentDirectory(int drive);
    // Its DOS path, without copying the rest.
    base::Result<std::string> currentDosPath(int drive);
    // The location must be an existing directory on a mapped drive.
    void setCurrentDirectory(DosLocation location);
    base::Result<std::string> toDosPath(std::string_view linuxPath);

private:
    struct Drive {
        std::string root; // absolute Linux directory, no trailing slash but "/"
        DosLocation current;
    };

    DosState() = default;
    void ensureLoadedLocked();
    // The drive (0: the current one) when it is mapped.
    const Drive* driveLocked(int drive);
    void loadLocked();
    base::Result<DosLocation> startLocked(std::string_view& dosPath);
    base::Result<DosLocation> toLocationLocked(std::string_view linuxPath);

    std::mutex m_mutex;
    bool m_loaded = false;
    std::array<std::optional<Drive>, DriveCount + 1> m_drives; // index 1 is A
    int m_currentDrive = HomeDrive;
};

// Joins a Linux directory and a name.
std::string joinLinux(const std::string& directory, std::string_view name);
bool validName(std::string_view name);

} // namespace platform::dos
