#include "version/ver.h"

#include "DosNames.h"
#include "FileInUse.h"
#include "FileInstallation.h"
#include "dos/DosPath.h"
#include "base/ascii.h"
#include "kernel/profile.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::version::joinDosPath;

std::string text(LPCSTR value)
{
    return value != nullptr ? std::string(value) : std::string();
}

std::string systemDirectory()
{
    char buffer[260];
    const UINT length = GetSystemDirectory(buffer, sizeof buffer);
    // GetSystemDirectory returns the size it needs when the buffer is too small, so a length that
    // reaches the buffer size counts as failure.
    return length > 0 && length < sizeof buffer ? std::string(buffer) : std::string();
}

// The DOS paths of the absolute directories on PATH that lie on a drive.
std::vector<std::string> pathDirectories()
{
    std::vector<std::string> directories;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // For the last entry colon is npos, and substr takes all that is left. From
        // "/usr/bin::bin:/opt" the loop considers /usr/bin and /opt; the empty and the relative
        // entry are passed over.
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (entry.empty() || entry.front() != '/')
            continue;
        if (auto dosPath = platform::dos::linuxToDosPath(entry))
            directories.push_back(std::move(dosPath).value());
    }
    return directories;
}

// The Linux file that directory\name names, when it is a regular file.
std::optional<struct stat> fileIn(const std::string& directory, LPCSTR name)
{
    if (directory.empty())
        return std::nullopt;
    const auto location = platform::dos::resolveDosPath(joinDosPath(directory, name));
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    if (!location || !location->exists() || ::stat(location->linuxPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info;
}

// Compares device and inode, so two spellings of a path, or a link to the directory, count as the
// same place. If stat fails the Linux paths are compared, and if a path does not resolve the DOS
// names are, ignoring case.
bool sameDirectory(const std::string& a, const std::string& b)
{
    const auto first = platform::dos::resolveDosPath(a);
    const auto second = platform::dos::resolveDosPath(b);
    if (!first || !second)
        return platform::base::equalsNoCase(a, b);
    struct stat one {};
    struct stat two {};
    if (::stat(first->linuxPath.c_str(), &one) != 0 || ::stat(second->linuxPath.c_str(), &two) != 0)
        return first->linuxPath == second->linuxPath;
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// Copies value into a buffer whose size *length gives; false, with "" and
// the needed size, when it does not fit.
bool copyOut(const std::string& value, LPSTR buffer, UINT* length)
{
    // The size counts the terminating NUL: "C:\WINDOWS" needs 11.
    const std::size_t needed = value.size() + 1;
    if (buffer == nullptr || length == nullptr || needed > *length) {
        if (buffer != nullptr && length != nullptr && *length > 0)
            buffer[0] = '\0';
        if (length != nullptr)
            *length = static_cast<UINT>(std::min<std::size_t>(needed, 0xFFFF));
        return false;
    }
    std::memcpy(buffer, value.c_str(), needed);
    *length = static_cast<UINT>(needed);
    return true;
}

} // namespace

UINT VerFindFile(UINT uFlags, LPCSTR szFileName, LPCSTR szWinDir, LPCSTR szAppDir, LPSTR szCurDir, UINT* lpuCurDirLen,
    LPSTR szDestDir, UINT* lpuDestDirLen)
{
    const std::string system = systemDirectory();
    const std::string destination = (uFlags & VFFF_ISSHAREDFILE) ? system : text(szAppDir);

    std::string current;
    std::optional<struct stat> found;
    if (szFileName != nullptr && *szFileName != '\0') {
        std::vector<std::string> searched { text(szAppDir), text(szWinDir), system };
        for (std::string& directory : pathDirectories())
            searched.push_back(std::move(directory));
        for (const std::string& directory : searched) {
            if ((found = fileIn(directory, szFileName))) {
                current = directory;
                break;
            }
        }
    }

    UINT result = 0;
    if (found && !sameDirectory(current, destination))
        result |= VFF_CURNEDEST;
    if (found && platform::version::isFileInUse(*found))
        result |= VFF_FILEINUSE;
    const bool curFits = copyOut(current, szCurDir, lpuCurDirLen);
    const bool destFits = copyOut(destination, szDestDir, lpuDestDirLen);
    if (!curFits || !destFits)
        result |= VFF_BUFFTOOSMALL;
    return result;
}

DWORD VerInstallFile(UINT uFlags, LPCSTR szSrcFileName, LPCSTR szDestFileName, LPCSTR szSrcDir, LPCSTR szDestDir,
    LPCSTR szCurDir, LPSTR szTmpFile, UINT* lpuTmpFileLen)
{
    platform::version::FileInstallation installation(
        { uFlags, text(szSrcFileName), text(szDestFileName), text(szSrcDir), text(szDestDir), text(szCurDir) });
    const DWORD result = installation.run();
    const std::string& left = installation.leftTemporaryName();
    if (!(result & VIF_TEMPFILE) || left.empty())
        return result;
    if (!copyOut(left, szTmpFile, lpuTmpFileLen)) {
        // A copy whose name the caller cannot be told could never be removed.
        installation.discardTemporaryCopy();
        return (result & ~VIF_TEMPFILE) | VIF_BUFFTOOSMALL;
    }
    return result;
}
