#include "VersionComparison.h"

#include "base/ByteReader.h"
#include "version/VersionBlockReader.h"
#include "version/ver.h"

#include <cstring>
#include <iconv.h>
#include <optional>
#include <string>
#include <utility>

namespace platform::version {
namespace {

constexpr WORD kCodePageNeutral = 0;
constexpr WORD kCodePageUnicode = 1200;
constexpr WORD kCodePageUtf8 = 65001;

std::optional<VS_FIXEDFILEINFO> fixedInfo(std::span<const BYTE> block)
{
    const auto value = queryVersionValue(block, "\\");
    if (!value || value->size() < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    VS_FIXEDFILEINFO info;
    // Copied rather than cast, because a view into raw bytes need not be aligned for the
    // structure.
    std::memcpy(&info, value->data(), sizeof info);
    return info;
}

// The first language and code page of the file's translation list.
std::optional<std::pair<WORD, WORD>> firstTranslation(std::span<const BYTE> block)
{
    const auto value = queryVersionValue(block, "\\VarFileInfo\\Translation");
    if (!value)
        return std::nullopt;
    base::ByteReader reader(*value);
    WORD language = 0;
    WORD codePage = 0;
    if (!reader.readU16le(language) || !reader.readU16le(codePage))
        return std::nullopt;
    return std::pair { language, codePage };
}

std::uint64_t fileVersion(const VS_FIXEDFILEINFO& info)
{
    return (std::uint64_t { info.dwFileVersionMS } << 32) | info.dwFileVersionLS;
}

} // namespace

bool canShowCodePage(WORD codePage)
{
    if (codePage == kCodePageNeutral || codePage == kCodePageUnicode || codePage == kCodePageUtf8)
        return true;
    // Code page 1252 is asked for as "CP1252"; a name iconv does not know makes the open fail.
    const std::string name = "CP" + std::to_string(codePage);
    const iconv_t converter = ::iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    ::iconv_close(converter);
    return true;
}

DWORD compareVersionBlocks(std::span<const BYTE> newBlock, std::span<const BYTE> oldBlock)
{
    const auto newInfo = fixedInfo(newBlock);
    const auto oldInfo = fixedInfo(oldBlock);
    if (!newInfo || !oldInfo)
        return 0;

    DWORD result = 0;
    if (fileVersion(*newInfo) < fileVersion(*oldInfo))
        result |= VIF_SRCOLD;
    if (newInfo->dwFileType != oldInfo->dwFileType || newInfo->dwFileSubtype != oldInfo->dwFileSubtype
        || newInfo->dwFileOS != oldInfo->dwFileOS)
        result |= VIF_DIFFTYPE;
    // Only the flags that both files declare valid are compared.
    const DWORD mask = newInfo->dwFileFlagsMask & oldInfo->dwFileFlagsMask;
    if (((newInfo->dwFileFlags ^ oldInfo->dwFileFlags) & mask) != 0)
        result |= VIF_MISMATCH;

    const auto newTranslation = firstTranslation(newBlock);
    const auto oldTranslation = firstTranslation(oldBlock);
    // When either file lacks a translation, neither the language nor the code page is judged.
    if (newTranslation && oldTranslation) {
        if (newTranslation->first != oldTranslation->first)
            result |= VIF_DIFFLANG;
        // A different code page alone is no obstacle; the bit is set when the new file's text also
        // cannot be converted.
        if (newTranslation->second != oldTranslation->second && !canShowCodePage(newTranslation->second))
            result |= VIF_DIFFCODEPG;
    }
    return result;
}

} // namespace platform::version
