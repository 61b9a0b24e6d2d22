#include "version/ver.h"

#include "FileBytes.h"
#include "base/ByteReader.h"
#include "dos/DosPath.h"
#include "version/VersionBlockReader.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// The version block of a file named by a DOS path.
std::optional<std::vector<BYTE>> readVersionBlock(LPCSTR fileName)
{
    if (fileName == nullptr)
        return std::nullopt;
    const auto location = platform::dos::resolveDosPath(fileName);
    if (!location || !location->exists())
        return std::nullopt;
    const auto bytes = platform::version::readFile(location->linuxPath);
    if (!bytes)
        return std::nullopt;
    const auto block = platform::version::findVersionBlock(bytes.value());
    if (!block)
        return std::nullopt;
    // The block found is a view into the file's bytes, which are freed on return, so it is copied
    // out.
    return std::vector<BYTE>(block->begin(), block->end());
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR lpszFileName, DWORD* lpdwHandle)
{
    // The handle carries nothing; GetFileVersionInfo ignores the matching argument.
    if (lpdwHandle != nullptr)
        *lpdwHandle = 0;
    const auto block = readVersionBlock(lpszFileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR lpszFileName, DWORD, DWORD dwLen, void* lpvData)
{
    const auto block = readVersionBlock(lpszFileName);
    // A buffer that is too small receives nothing rather than a truncated block.
    if (!block || lpvData == nullptr || dwLen < block->size())
        return FALSE;
    std::memcpy(lpvData, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValue(const void* lpvBlock, LPCSTR lpszSubBlock, void** lplpBuffer, UINT* lpuLen)
{
    if (lpvBlock == nullptr || lpszSubBlock == nullptr || lplpBuffer == nullptr || lpuLen == nullptr)
        return FALSE;
    // The block's own first WORD gives its size.
    const auto* bytes = static_cast<const BYTE*>(lpvBlock);
    std::uint16_t size = 0;
    platform::base::ByteReader(std::span(bytes, sizeof size)).readU16le(size);
    const std::span<const BYTE> block(bytes, size);
    if (!platform::version::isValidVersionBlock(block))
        return FALSE;
    const auto value = platform::version::queryVersionValue(block, lpszSubBlock);
    if (!value)
        return FALSE;
    *lplpBuffer = const_cast<BYTE*>(value->data());
    *lpuLen = static_cast<UINT>(value->size());
    return TRUE;
}
