// What the build knows of the files of a distribution directory: its
// manifest, "disk.manifest", holds one line a file, "<size> <sha256> <name>"
// (size in bytes, SHA-256 in hex, the file's name). A file of a directory
// that has a manifest is whole when the manifest names it with its size and
// digest; a directory without one vouches for nothing and refuses nothing.
#pragma once

#include "kernel/wintypes.h"

#include <span>
#include <string>

namespace platform::version {

inline constexpr const char* kManifestName = "disk.manifest";

// False when directory has a manifest and the bytes are not what it says the
// file name holds (or it names no such file, or it cannot be read).
bool matchesManifest(const std::string& directory, const std::string& name, std::span<const BYTE> bytes);

} // namespace platform::version
