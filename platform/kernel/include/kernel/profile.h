// Private profile files and the Windows and system directories.
//
// The Windows directory is $XDG_CONFIG_HOME/ombrelo, the system directory
// $XDG_DATA_HOME/ombrelo/system; both are made when asked for and shown as
// DOS paths on the drive that holds them. A profile file named without a
// directory lives in the Windows directory.
//
// Sections and keys are found without regard to case. Writing keeps every
// other line of the file as it was (comments included), ends new lines with
// CR LF, and replaces the file atomically through a temporary file beside
// it, so a failed write leaves the old file whole. A profile that is a
// symbolic link stays one: the file it names is replaced.
#pragma once

#include "kernel/wintypes.h"

// The copied length without the NUL; when the path does not fit, the size
// it needs (NUL included) and nothing is copied; 0 when it cannot be made
// or lies on no mapped drive.
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);

// Copies the value (or lpDefault when there is none) and returns its
// length. With lpKeyName NULL, the section's keys; with lpAppName NULL,
// the file's sections; each then ends with a NUL and the list with another.
// A value longer than the buffer is cut (size - 1 returned, size - 2 for a
// list), at a character boundary.
int GetPrivateProfileString(
    LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, int nSize, LPCSTR lpFileName);
// The value's leading decimal number (0 when it has none), or nDefault
// when there is no value.
UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
// lpKeyName NULL removes the section, lpString NULL the key.
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
// Replaces every key of the section by those of lpString ("key=value",
// each ended by a NUL, the list by another), in one replace of the file:
// a program killed meanwhile leaves the old section or the new one, and of
// two programs that write the same file the last one wins whole. The
// section's other lines stay; lpString NULL removes the section.
BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
