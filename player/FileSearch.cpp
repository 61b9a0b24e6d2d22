#include "FileSearch.h"

#include "OmbreloDoc.h"
#include "resource.h"

#include "dos/dos.h"

#include <cstdio>
#include <cstring>

char g_szFoundPath[FOUND_PATH_SIZE];

namespace {

// A path holding CR or LF would split or join the lines of the play list.
bool breaksLines(const char* path)
{
    return std::strpbrk(path, "\r\n") != nullptr;
}

// A name with a backslash is two names to a DOS path: the path built from it
// would name another file, and entering it another directory.
bool isOneDosName(const char* name)
{
    return std::strchr(name, '\\') == nullptr;
}

bool isDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Builds the found file's full path in g_szFoundPath; FALSE when it does not
// fit.
BOOL BuildFoundPath(const char* name)
{
    if (_getcwd(g_szFoundPath, sizeof g_szFoundPath) == nullptr)
        return FALSE;
    return AppendFoundName(g_szFoundPath, sizeof g_szFoundPath, name);
}

// Enters a subdirectory found in the current directory. The ".\" keeps a
// name such as "d:x" from being read as a drive.
BOOL EnterSubdirectory(const char* name)
{
    char relative[sizeof find_t::name + 2];
    std::snprintf(relative, sizeof relative, ".\\%s", name);
    return _chdir(relative) == 0;
}

// The file pass: every matching ordinary or read-only file of the current
// directory.
BOOL AppendMatchingFiles(LPCSTR lpszPattern, CString* pPlayList, find_t& info)
{
    for (unsigned result = _dos_findfirst(lpszPattern, _A_RDONLY, &info); result == 0; result = _dos_findnext(&info)) {
        if (!isOneDosName(info.name) || !BuildFoundPath(info.name) || breaksLines(g_szFoundPath))
            continue;
        // Only a path that names the file it was built from is of use.
        if (_access(g_szFoundPath, _ACCESS_EXISTS) != 0)
            continue;
        if (!AppendPlayListEntry(pPlayList, g_szFoundPath)) {
            _dos_findclose(&info);
            return FALSE;
        }
    }
    return TRUE;
}

// Makes drive (1 is A) current; FALSE when it is not available.
BOOL SetDrive(unsigned drive)
{
    unsigned drives = 0;
    _dos_setdrive(drive, &drives);
    unsigned current = 0;
    _dos_getdrive(&current);
    return current == drive;
}

unsigned DriveNumber(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? static_cast<unsigned>(letter - 'A' + 1) : 0;
}

} // namespace

BOOL AppendFoundName(LPSTR lpszPath, std::size_t nSize, LPCSTR lpszName)
{
    const std::size_t length = std::strlen(lpszPath);
    const bool atRoot = length > 0 && lpszPath[length - 1] == '\\';
    const std::size_t nameLength = std::strlen(lpszName);
    const std::size_t needed = length + (atRoot ? 0 : 1) + nameLength + 1;
    if (needed > nSize)
        return FALSE;
    char* end = lpszPath + length;
    if (!atRoot)
        *end++ = '\\';
    std::memcpy(end, lpszName, nameLength + 1);
    return TRUE;
}

BOOL AppendPlayListEntry(CString* pPlayList, LPCSTR lpszPath)
{
    const std::size_t pathLength = std::strlen(lpszPath);
    const std::size_t textLength = static_cast<std::size_t>(pPlayList->GetLength());
    if (textLength + pathLength + 2 <= static_cast<std::size_t>(PLAYLIST_MAX_LENGTH)) {
        *pPlayList += lpszPath;
        *pPlayList += "\r\n";
        return TRUE;
    }
    CString strMessage;
    AfxFormatString1(strMessage, IDS_KSERR_PLAYLIST_FULL, "32767");
    AfxMessageBox(strMessage, MB_OK, 0);
    return FALSE;
}

BOOL SearchTree(LPCSTR lpszPattern, BOOL bRecurse, CString* pPlayList)
{
    // One record a level, for the file pass and then the directory pass.
    find_t info;
    if (!AppendMatchingFiles(lpszPattern, pPlayList, info))
        return FALSE;
    if (!bRecurse)
        return TRUE;

    for (unsigned result = _dos_findfirst("*.*", _A_SUBDIR, &info); result == 0; result = _dos_findnext(&info)) {
        if ((info.attrib & _A_SUBDIR) == 0 || isDotEntry(info.name) || !isOneDosName(info.name))
            continue;
        // A directory that cannot be entered is skipped: going up from it
        // would leave the tree.
        if (!EnterSubdirectory(info.name))
            continue;
        if (!SearchTree(lpszPattern, bRecurse, pPlayList)) {
            _dos_findclose(&info);
            return FALSE;
        }
        _chdir("..");
    }
    return TRUE;
}

BOOL SearchDirectory(LPCSTR lpszDirectory, LPCSTR lpszPattern, BOOL bRecurse, CString* pPlayList)
{
    unsigned oldDrive = 0;
    _dos_getdrive(&oldDrive);
    if (lpszDirectory[0] != '\0' && lpszDirectory[1] == ':') {
        const unsigned drive = DriveNumber(lpszDirectory[0]);
        if (drive == 0 || !SetDrive(drive))
            return FALSE;
    }

    char szOldDirectory[FOUND_PATH_SIZE];
    if (_getcwd(szOldDirectory, sizeof szOldDirectory) == nullptr || _chdir(lpszDirectory) != 0) {
        SetDrive(oldDrive);
        return FALSE;
    }

    if (SearchTree(lpszPattern, bRecurse, pPlayList)) {
        _chdir(szOldDirectory);
        SetDrive(oldDrive);
        return TRUE;
    }
    // The noted directory names its drive, so the order does not matter.
    SetDrive(oldDrive);
    _chdir(szOldDirectory);
    return FALSE;
}
