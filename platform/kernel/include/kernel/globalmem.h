// Global memory: blocks named by 16-bit handles, locked to get their
// address. Blocks do not move; the lock count is kept so that GlobalUnlock
// answers as the system does. A test can make allocation or locking fail.
#pragma once

#include "kernel/wintypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the block cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
// The block's address, or NULL for a bad handle.
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while the block is still locked after this call.
BOOL GlobalUnlock(HGLOBAL hMem);
// 0 when freed, the handle itself for a bad handle.
HGLOBAL GlobalFree(HGLOBAL hMem);

namespace platform::kernel {

enum class GlobalMemoryFault { none, allocation, locking };

// For tests: every later GlobalAlloc (or GlobalLock) fails until the fault
// is set back to none.
void setGlobalMemoryFault(GlobalMemoryFault fault);

} // namespace platform::kernel
