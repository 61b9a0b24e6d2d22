// Builds the byte image of a version block in the 16-bit layout: every block
// is a WORD total size, a WORD value size, a NUL-terminated key padded to four
// bytes, the value padded to four bytes, then the child blocks. The root
// "VS_VERSION_INFO" holds the VS_FIXEDFILEINFO and two children:
// "StringFileInfo" (one table of strings per language and code page, named by
// eight hex digits such as "040904E4") and "VarFileInfo" with "Translation"
// (language and code page WORD pairs).
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"
#include "version/ver.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::version {

struct StringTable {
    std::string languageCodePage; // eight hex digits: language, then code page
    std::vector<std::pair<std::string, std::string>> strings;
};

struct VersionInfo {
    DWORD fileVersionMS = 0;
    DWORD fileVersionLS = 0;
    DWORD productVersionMS = 0;
    DWORD productVersionLS = 0;
    DWORD fileFlagsMask = VS_FFI_FILEFLAGSMASK;
    DWORD fileFlags = 0;
    DWORD fileOS = VOS_DOS_WINDOWS16;
    DWORD fileType = VFT_APP;
    DWORD fileSubtype = 0;
    std::vector<StringTable> stringTables;
    std::vector<std::pair<WORD, WORD>> translations;
};

// Parses "a.b.c.d" (each part 0..65535) into the MS and LS DWORDs.
bool parseVersionQuad(std::string_view text, DWORD& ms, DWORD& ls);

// The image; fails, saying why, when a key is empty or holds a NUL, a table
// name is not eight hex digits, or a block would exceed 65535 bytes.
base::Result<std::vector<BYTE>> buildVersionBlock(const VersionInfo& info);

} // namespace platform::version
