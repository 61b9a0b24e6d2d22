// The recursive file search: walks a directory tree depth first with the
// DOS find services and appends the full path of every matching file,
// followed by CR LF, to a play list text that never grows beyond
// PLAYLIST_MAX_LENGTH characters. The current drive and the current
// directories are the same afterwards as before. GUI thread only: the walk
// changes the process's current drive and directory while it runs.
#pragma once

#include "afx/CString.h"

#include <climits>
#include <cstddef>

// Room for the longest full path the DOS services report: a drive, a colon
// and a directory below the drive's root (which the system holds to
// PATH_MAX bytes), a backslash and a name of at most NAME_MAX bytes.
constexpr std::size_t FOUND_PATH_SIZE = 2 + PATH_MAX + 1 + NAME_MAX + 1;

// The full path of each found file is built here before it is appended.
extern char g_szFoundPath[FOUND_PATH_SIZE];

// Searches lpszDirectory ("C:\" or "C:\DIR\SUB"; without a drive, on the
// current one) for lpszPattern, and its subdirectories when bRecurse.
// FALSE when the drive or the directory cannot be made current (nothing
// appended, nothing shown) or when the size limit stopped the walk.
BOOL SearchDirectory(LPCSTR lpszDirectory, LPCSTR lpszPattern, BOOL bRecurse, CString* pPlayList);

// Walks the current directory and, when bRecurse, its subdirectories; FALSE
// only when the size limit stopped it. A file whose path holds CR or LF or
// does not fit g_szFoundPath, a name that no DOS path can name (one holding
// a backslash) and a directory that cannot be entered are skipped. A name
// that is not UTF-8 is appended with its bytes as on disk.
BOOL SearchTree(LPCSTR lpszPattern, BOOL bRecurse, CString* pPlayList);

// Appends lpszPath and CR LF when the text stays within PLAYLIST_MAX_LENGTH;
// otherwise shows the limit message, leaves the text as it is and returns
// FALSE.
BOOL AppendPlayListEntry(CString* pPlayList, LPCSTR lpszPath);

// Appends a backslash (none at a root, which already ends in one) and
// lpszName to the directory in lpszPath, a buffer of nSize bytes. FALSE,
// with the directory left as it was, when the whole path does not fit.
BOOL AppendFoundName(LPSTR lpszPath, std::size_t nSize, LPCSTR lpszName);
