// Finds and walks a version block (the layout of VersionBlockBuilder.h) in
// bytes that come from outside: every size is checked against the bytes that
// remain, so a damaged or hostile file gives "no block", never a read past the
// end.
#pragma once

#include "kernel/wintypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform::version {

// The first valid version block in `bytes`, as a view into them.
std::optional<std::span<const BYTE>> findVersionBlock(std::span<const BYTE> bytes);

// True when `block` starts with a complete, well-formed version block.
bool isValidVersionBlock(std::span<const BYTE> block);

// The value at `path` ("\", "\StringFileInfo\040904E4\FileVersion", ...),
// keys compared without regard to case; nullopt when there is none.
std::optional<std::span<const BYTE>> queryVersionValue(std::span<const BYTE> block, std::string_view path);

} // namespace platform::version
