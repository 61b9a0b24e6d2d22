#include "version/VersionBlockBuilder.h"

#include <cctype>
#include <charconv>
#include <span>

namespace platform::version {
namespace {

// One block under construction: header, key, value and children are
// appended in order; the sizes are patched in when the block is closed.
class BlockWriter {
public:
    explicit BlockWriter(std::vector<BYTE>& out)
        : m_out(out)
    {
    }

    // Starts a block; returns its offset for `close`.
    std::size_t open(std::string_view key, std::span<const BYTE> value)
    {
        // Padding goes in before the start is taken, so it counts in the parent's size but not in
        // that of the block before.
        pad();
        const std::size_t start = m_out.size();
        putWord(0);
        // A longer value would lose its high bits here, but the whole block is then over 65535
        // bytes too and close refuses it.
        putWord(static_cast<WORD>(value.size()));
        m_out.insert(m_out.end(), key.begin(), key.end());
        m_out.push_back(0);
        // The root's header and key take 4 + 16 = 20 bytes and need no padding; "StringFileInfo"
        // takes 4 + 15 = 19 and gets one byte.
        pad();
        m_out.insert(m_out.end(), value.begin(), value.end());
        return start;
    }

    // Writes the block's total size; fails when it does not fit in a WORD.
    bool close(std::size_t start)
    {
        const std::size_t length = m_out.size() - start;
        if (length > 0xFFFF)
            return false;
        m_out[start] = static_cast<BYTE>(length & 0xFF);
        m_out[start + 1] = static_cast<BYTE>(length >> 8);
        return true;
    }

private:
    void putWord(WORD value)
    {
        m_out.push_back(static_cast<BYTE>(value & 0xFF));
        m_out.push_back(static_cast<BYTE>(value >> 8));
    }
    // Blocks and values start on four-byte boundaries of the image, whose
    // first byte is the root block's first byte.
    void pad()
    {
        while (m_out.size() % 4 != 0)
            m_out.push_back(0);
    }

    std::vector<BYTE>& m_out;
};

void appendDword(std::vector<BYTE>& out, DWORD value)
{
    // Low byte first: 0xFEEF04BD becomes BD 04 EF FE.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>((value >> shift) & 0xFF));
}

std::vector<BYTE> fixedInfoBytes(const VersionInfo& info)
{
    std::vector<BYTE> bytes;
    // The order is that of VS_FIXEDFILEINFO: thirteen values, 52 bytes, the two date fields zero.
    for (DWORD value : { VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, info.fileVersionMS, info.fileVersionLS,
             info.productVersionMS, info.productVersionLS, info.fileFlagsMask, info.fileFlags, info.fileOS,
             info.fileType, info.fileSubtype, DWORD { 0 }, DWORD { 0 } })
        appendDword(bytes, value);
    return bytes;
}

bool isEightHexDigits(std::string_view name)
{
    if (name.size() != 8)
        return false;
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A NUL ends the key in the block, so one inside it would cut the key short.
bool isUsableKey(std::string_view key)
{
    return !key.empty() && key.find('\0') == std::string_view::npos;
}

// The span points into `text`, which must outlive it; an empty text gives one byte.
std::span<const BYTE> stringValue(const std::string& text)
{
    // The value is the string with its NUL.
    return { reinterpret_cast<const BYTE*>(text.c_str()), text.size() + 1 };
}

base::Result<void> checkInfo(const VersionInfo& info)
{
    for (const StringTable& table : info.stringTables) {
        if (!isEightHexDigits(table.languageCodePage))
            return base::Error("string table name \"" + table.languageCodePage + "\" is not eight hex digits");
        for (const auto& [key, value] : table.strings) {
            if (!isUsableKey(key))
                return base::Error("empty string key or key with a NUL in table " + table.languageCodePage);
            if (value.find('\0') != std::string::npos)
                return base::Error("string \"" + key + "\" holds a NUL");
        }
    }
    return {};
}

} // namespace

bool parseVersionQuad(std::string_view text, DWORD& ms, DWORD& ls)
{
    unsigned parts[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != '.')
                return false;
            ++at;
        }
        auto [next, ec] = std::from_chars(at, end, parts[i]);
        if (ec != std::errc() || parts[i] > 0xFFFF)
            return false;
        at = next;
    }
    if (at != end)
        return false;
    ms = (parts[0] << 16) | parts[1];
    ls = (parts[2] << 16) | parts[3];
    return true;
}

base::Result<std::vector<BYTE>> buildVersionBlock(const VersionInfo& info)
{
    TRY(checkInfo(info));

    std::vector<BYTE> out;
    BlockWriter writer(out);
    bool fits = true;

    const std::vector<BYTE> fixed = fixedInfoBytes(info);
    const std::size_t root = writer.open("VS_VERSION_INFO", fixed);

    const std::size_t stringInfo = writer.open("StringFileInfo", {});
    for (const StringTable& table : info.stringTables) {
        const std::size_t tableStart = writer.open(table.languageCodePage, {});
        for (const auto& [key, value] : table.strings)
            fits = writer.close(writer.open(key, stringValue(value))) && fits;
        fits = writer.close(tableStart) && fits;
    }
    fits = writer.close(stringInfo) && fits;

    const std::size_t varInfo = writer.open("VarFileInfo", {});
    std::vector<BYTE> pairs;
    for (auto [language, codePage] : info.translations)
        appendDword(pairs, MAKELONG(language, codePage));
    fits = writer.close(writer.open("Translation", pairs)) && fits;
    fits = writer.close(varInfo) && fits;
    fits = writer.close(root) && fits;

    if (!fits || pairs.size() > 0xFFFF)
        return base::Error("version block larger than 65535 bytes");
    return out;
}

} // namespace platform::version
