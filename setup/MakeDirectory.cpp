#include "MakeDirectory.h"

#include "ErrorReport.h"

#include "dos/dos.h"
#include "kernel/winstrings.h"

#include <cstring>

namespace {

BOOL Exists(LPCSTR lpszPath)
{
    return _access(lpszPath, _ACCESS_EXISTS) == 0;
}

// The install directory is named by the menu entry that starts the player,
// and an entry holds no control characters.
BOOL HasControlCharacter(LPCSTR lpszPath)
{
    for (LPCSTR pch = lpszPath; *pch != '\0'; ++pch) {
        const unsigned char ch = static_cast<unsigned char>(*pch);
        if (ch < 0x20 || ch == 0x7F)
            return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL MakeDirectory(LPCSTR lpszPath)
{
    theErrorReport.Printf("MakeDirectory received \"%s\"\n", lpszPath);

    // Refused rather than cut: a shortened path would be another directory.
    if (std::strlen(lpszPath) >= SETUP_PATH_SIZE || HasControlCharacter(lpszPath)) {
        theErrorReport.Printf("MakeDirectory: something went wrong.");
        return FALSE;
    }
    char szPath[SETUP_PATH_SIZE];
    lstrcpy(szPath, lpszPath);

    theErrorReport.Printf("MakeDirectory: looking for \"%s\"\n", szPath);
    if (Exists(szPath)) {
        theErrorReport.Printf("MakeDirectory: \"%s\" already exists.\n", szPath);
        return TRUE;
    }

    // Each level in turn; a level that exists, a bare drive or the empty
    // name before a leading backslash fails, and the walk goes on.
    for (char* pch = szPath; *pch != '\0'; ++pch) {
        if (*pch != '\\')
            continue;
        *pch = '\0';
        theErrorReport.Printf("MakeDirectory: making \"%s\".\n", szPath);
        _mkdir(szPath);
        *pch = '\\';
    }
    theErrorReport.Printf("MakeDirectory: making \"%s\".\n", szPath);
    _mkdir(szPath);

    theErrorReport.Printf("MakeDirectory: checking \"%s\"\n", szPath);
    if (Exists(szPath)) {
        theErrorReport.Printf("MakeDirectory: \"%s\" now exists.\n", szPath);
        return TRUE;
    }
    theErrorReport.Printf("MakeDirectory: something went wrong.");
    return FALSE;
}
