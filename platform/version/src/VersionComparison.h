// How a file to install differs from the copy it would replace, judged by
// their version blocks.
#pragma once

#include "kernel/wintypes.h"

#include <span>

namespace platform::version {

// VIF_SRCOLD, VIF_DIFFLANG, VIF_DIFFCODEPG, VIF_DIFFTYPE and VIF_MISMATCH,
// as they apply; 0 when the new file may replace the old one.
DWORD compareVersionBlocks(std::span<const BYTE> newBlock, std::span<const BYTE> oldBlock);

// Whether text in the code page can be shown, that is converted to the
// UTF-8 this system shows everything in.
bool canShowCodePage(WORD codePage);

} // namespace platform::version
