// Any bytes: finding and walking a version block must never read outside them.
#include "version/VersionBlockReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const BYTE> bytes(data, size);
    if (const auto block = platform::version::findVersionBlock(bytes)) {
        platform::version::queryVersionValue(*block, "\\");
        platform::version::queryVersionValue(*block, "\\StringFileInfo\\040904E4\\FileVersion");
        platform::version::queryVersionValue(*block, "\\VarFileInfo\\Translation");
    }
    // Blocks that do not start with the root key still go through the walker.
    platform::version::queryVersionValue(bytes, "\\StringFileInfo\\040904E4\\FileVersion");
    return 0;
}
