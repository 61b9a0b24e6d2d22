// Makes sure that a directory path exists, creating every missing level
// from the top down. Only the backslash separates levels. Every step goes to
// the setup report.
#pragma once

#include "kernel/wintypes.h"

// The longest path the installer works on, with its NUL.
constexpr int SETUP_PATH_SIZE = 260;

// TRUE when the path exists (as a directory or a file) at the end. A path
// of SETUP_PATH_SIZE bytes or more is refused with FALSE, untouched.
BOOL MakeDirectory(LPCSTR lpszPath);
