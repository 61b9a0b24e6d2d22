#include "kernel/profile.h"

#include "base/AtomicFile.h"
#include "base/XdgDirectories.h"
#include "dos/DosPath.h"
#include "base/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using platform::base::IniFile;

namespace {

std::string windowsDirectoryLinux()
{
    return platform::base::configHome() + "/ombrelo";
}

std::string systemDirectoryLinux()
{
    return platform::base::dataHome() + "/ombrelo/system";
}

UINT copyDirectory(const std::string& linuxPath, LPSTR buffer, UINT size)
{
    std::error_code error;
    std::filesystem::create_directories(linuxPath, error);
    if (error)
        return 0;
    const auto dosPath = platform::dos::linuxToDosPath(linuxPath);
    if (!dosPath)
        return 0;
    if (buffer == nullptr || dosPath->size() + 1 > size)
        return static_cast<UINT>(std::min<std::size_t>(dosPath->size() + 1, 0xFFFF));
    std::memcpy(buffer, dosPath->c_str(), dosPath->size() + 1);
    return static_cast<UINT>(dosPath->size());
}

// The Linux path of a profile file; a bare name is in the Windows directory.
std::optional<std::string> profilePath(LPCSTR fileName)
{
    if (fileName == nullptr || *fileName == '\0')
        return std::nullopt;
    std::string dosPath = fileName;
    if (dosPath.find_first_of("\\/:") == std::string::npos) {
        char directory[260];
        if (GetWindowsDirectory(directory, sizeof directory) == 0 || std::strlen(directory) + 1 >= sizeof directory)
            return std::nullopt;
        dosPath = std::string(directory) + "\\" + dosPath;
    }
    const auto location = platform::dos::resolveDosPath(dosPath);
    if (!location)
        return std::nullopt;
    return location->linuxPath;
}

// Said once a run for each file: the programs read their profile often.
void reportUnusable(const std::string& path, const platform::base::Error& error)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(path).second)
        std::fprintf(stderr, "%s: %s: %s; it is neither read nor written\n", program_invocation_short_name,
            path.c_str(), error.describe().c_str());
}

// The profile on disk, empty when there is none. One that cannot be used
// (not a regular file, larger than 1 MiB, unreadable) is a failure, so that
// it is neither read nor replaced by a fresh file.
platform::base::Result<IniFile> readProfile(const std::string& path)
{
    auto profile = IniFile::read(path);
    if (!profile && profile.error().code == ENOENT)
        return IniFile {};
    if (!profile)
        reportUnusable(path, profile.error());
    return profile;
}

IniFile loadProfile(LPCSTR fileName)
{
    const auto path = profilePath(fileName);
    if (!path)
        return IniFile {};
    auto profile = readProfile(*path);
    return profile ? std::move(profile).value() : IniFile {};
}

// Copies text, cut at a character boundary to fit size - 1 bytes.
int copyValue(const std::string& text, LPSTR buffer, int size)
{
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// Names each ended by a NUL, then one more NUL. Names that do not fit are
// left out whole, and the result is then size - 2, as the system says it.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    const std::size_t room = static_cast<std::size_t>(size);
    std::size_t at = 0;
    for (const auto& name : names) {
        if (at + name.size() + 2 > room) {
            buffer[at] = '\0';
            if (at == 0 && room >= 2)
                buffer[1] = '\0';
            return std::max(size - 2, 0);
        }
        std::memcpy(buffer + at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
    buffer[at] = '\0';
    return static_cast<int>(at);
}

} // namespace

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize)
{
    return copyDirectory(windowsDirectoryLinux(), lpBuffer, uSize);
}

UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize)
{
    return copyDirectory(systemDirectoryLinux(), lpBuffer, uSize);
}

int GetPrivateProfileString(
    LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, int nSize, LPCSTR lpFileName)
{
    if (lpReturnedString == nullptr || nSize <= 0)
        return 0;
    const IniFile profile = loadProfile(lpFileName);
    if (lpAppName == nullptr)
        return copyList(profile.sections(), lpReturnedString, nSize);
    if (lpKeyName == nullptr) {
        std::vector<std::string> keys;
        for (const auto& entry : profile.entries(lpAppName))
            keys.push_back(entry.first);
        return copyList(keys, lpReturnedString, nSize);
    }
    const auto value = profile.value(lpAppName, lpKeyName);
    return copyValue(value ? *value : std::string(lpDefault != nullptr ? lpDefault : ""), lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName)
{
    if (lpAppName == nullptr || lpKeyName == nullptr)
        return static_cast<UINT>(nDefault);
    const auto value = loadProfile(lpFileName).value(lpAppName, lpKeyName);
    if (!value)
        return static_cast<UINT>(nDefault);
    long number = 0;
    std::size_t at = 0;
    const bool negative = !value->empty() && (*value)[0] == '-';
    if (negative)
        ++at;
    for (; at < value->size() && (*value)[at] >= '0' && (*value)[at] <= '9'; ++at)
        number = std::min(number * 10 + ((*value)[at] - '0'), 0xFFFFL);
    return static_cast<UINT>(negative ? -number : number);
}

namespace {

// Reads the profile, changes it and writes it back in one replace.
template <typename Change>
BOOL changeProfile(LPCSTR lpFileName, Change change)
{
    const auto path = profilePath(lpFileName);
    if (!path)
        return FALSE;
    auto read = readProfile(*path);
    if (!read)
        return FALSE;
    IniFile& profile = read.value();
    const std::string text = profile.text();
    change(profile);
    const std::string updated = profile.text();
    if (updated == text)
        return TRUE; // nothing changes: the file stays as it is
    // Through a symbolic link, the file it names is replaced and the link stays.
    return platform::base::replaceFile(*path, updated) ? TRUE : FALSE;
}

} // namespace

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (lpAppName == nullptr)
        return FALSE;
    return changeProfile(lpFileName, [&](IniFile& profile) {
        if (lpKeyName == nullptr)
            profile.removeSection(lpAppName);
        else if (lpString == nullptr)
            profile.removeKey(lpAppName, lpKeyName);
        else
            profile.setValue(lpAppName, lpKeyName, lpString);
    });
}

BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (lpAppName == nullptr)
        return FALSE;
    std::vector<std::pair<std::string, std::string>> entries;
    for (LPCSTR entry = lpString; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string_view line(entry);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return FALSE;
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return changeProfile(lpFileName, [&](IniFile& profile) {
        if (lpString == nullptr) {
            profile.removeSection(lpAppName);
            return;
        }
        for (const auto& [key, value] : profile.entries(lpAppName))
            profile.removeKey(lpAppName, key);
        for (const auto& [key, value] : entries)
            profile.setValue(lpAppName, key, value);
    });
}
