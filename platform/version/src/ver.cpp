#include "version/ver.h"

#include "dos/DosPath.h"
#include "version/VersionBlockReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Programs and libraries are read whole; anything bigger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t { 512 } * 1024 * 1024;

// The version block of a file named by a DOS path.
std::optional<std::vector<BYTE>> readVersionBlock(LPCSTR fileName)
{
    if (fileName == nullptr)
        return std::nullopt;
    const auto location = platform::dos::resolveDosPath(fileName);
    if (!location || !location->exists())
        return std::nullopt;
    std::ifstream in(location->linuxPath, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxFileSize)
        return std::nullopt;
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    const auto block = platform::version::findVersionBlock(bytes);
    if (!block)
        return std::nullopt;
    return std::vector<BYTE>(block->begin(), block->end());
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR lpszFileName, DWORD* lpdwHandle)
{
    if (lpdwHandle != nullptr)
        *lpdwHandle = 0;
    const auto block = readVersionBlock(lpszFileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR lpszFileName, DWORD, DWORD dwLen, void* lpvData)
{
    const auto block = readVersionBlock(lpszFileName);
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
    const std::span<const BYTE> block(bytes, static_cast<std::size_t>(bytes[0] | (bytes[1] << 8)));
    if (!platform::version::isValidVersionBlock(block))
        return FALSE;
    const auto value = platform::version::queryVersionValue(block, lpszSubBlock);
    if (!value)
        return FALSE;
    *lplpBuffer = const_cast<BYTE*>(value->data());
    *lpuLen = static_cast<UINT>(value->size());
    return TRUE;
}

// FIXME: installation is not there yet; both calls report failure.
UINT VerFindFile(UINT, LPCSTR, LPCSTR, LPCSTR, LPSTR szCurDir, UINT* lpuCurDirLen, LPSTR szDestDir, UINT* lpuDestDirLen)
{
    if (szCurDir != nullptr && lpuCurDirLen != nullptr && *lpuCurDirLen > 0)
        szCurDir[0] = '\0';
    if (szDestDir != nullptr && lpuDestDirLen != nullptr && *lpuDestDirLen > 0)
        szDestDir[0] = '\0';
    return VFF_BUFFTOOSMALL;
}

DWORD VerInstallFile(UINT, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPSTR, UINT*)
{
    return VIF_CANNOTREADSRC;
}
