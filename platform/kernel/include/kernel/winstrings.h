// The system's string helpers. wsprintf follows the 16-bit conventions:
// %d, %i, %u, %x, %X and %c take an int and use its low 16 bits, the l
// forms (%ld, %li, %lu, %lx, %lX) a LONG or DWORD, %s a string (NULL shows
// as "(null)"); flags - 0 #, width and precision as in C. Output stops at
// 1024 bytes, terminator included.
#pragma once

#include "kernel/wintypes.h"

#include <cstdarg>

constexpr int WSPRINTF_LIMIT = 1024;

int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);

int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
int lstrcmpi(LPCSTR left, LPCSTR right);
