// Test support: temporary drive roots. Maps each letter given to a fresh,
// empty directory below the working directory (tests run in a home of
// their own inside the build tree), through a platform.ini of its own that
// OMBRELO_PLATFORM_INI names while the object lives; every other letter is
// unmapped. The first letter becomes the current drive, at its root. The
// destructor removes the directories and restores the previous settings.
#pragma once

#include <string>
#include <string_view>

namespace platform::dos::testing {

class TempDrives {
public:
    // extraIni is appended to the settings file, for [Sound] and the like.
    explicit TempDrives(std::string_view letters = "C", std::string_view extraIni = "");
    ~TempDrives();
    TempDrives(const TempDrives&) = delete;
    TempDrives& operator=(const TempDrives&) = delete;

    // The Linux directory of a drive's root, and of a path below it
    // ("SUB/A.WAV").
    std::string root(char letter) const;
    std::string linuxPath(char letter, std::string_view relative) const;
    std::string iniPath() const { return m_base + "/platform.ini"; }

private:
    std::string m_base;
    std::string m_savedIni;
    bool m_hadIni = false;
};

} // namespace platform::dos::testing
