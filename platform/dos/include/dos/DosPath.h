// The mapping between DOS paths and Linux paths, for the modules that open
// files by DOS path. A DOS path is resolved name by name against the drive
// table and the current directories; a name whose exact bytes do not exist
// is found read as Windows-1252 when it is not UTF-8, then without regard
// to case.
#pragma once

#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

struct DosLocation {
    int drive = 0;                  // 1 is A
    std::vector<std::string> names; // from the drive's root; as found on disk
    std::size_t existing = 0;       // how many of names exist
    std::string linuxPath;

    bool exists() const { return existing == names.size(); }
    // "C:\" at the root, "C:\DIR\FILE.TXT" below it.
    std::string dosPath() const;
};

// The number of a drive letter, either case: 1 for A to 26 for Z; 0 for
// anything else.
int driveNumber(char letter);
// The letter of drive 1 to 26: 'A' to 'Z'.
char driveLetter(int drive);

// The drive a DOS path names ("d:..." is drive 4), taken off the path's
// front; nullopt when it names none, EINVAL when its letter is no letter.
base::Result<std::optional<int>> takeDrive(std::string_view& dosPath);

// The next name of a path, taken off its front: names end at one of the
// separators, and empty names and "." are skipped. Nullopt at the end.
constexpr std::string_view kDosSeparators = "\\/";
std::optional<std::string_view> takeName(std::string_view& path, std::string_view separators = kDosSeparators);
// Where a path's last name starts: just past its last separator or the
// colon of its drive; 0 when it has neither.
std::size_t lastNameOffset(std::string_view dosPath);

// Fails for an unmapped drive (ENODEV), a name holding NUL (EINVAL),
// ".." above the root (ENOENT) or a missing directory in the middle of the
// path (ENOENT). A missing last name is not a failure: see exists().
base::Result<DosLocation> resolveDosPath(std::string_view dosPath);
// The DOS path of an absolute Linux path, on the drive with the longest
// root that holds it; ENOENT when no drive does.
base::Result<std::string> linuxToDosPath(std::string_view linuxPath);

// Reads platform.ini again, from the path the environment names now, and
// builds the drive table, current drive and current directories afresh
// from its [Drives] and the working directory. For tests, which point
// OMBRELO_PLATFORM_INI at a file with drives of their own.
void reloadDrives();

} // namespace platform::dos
