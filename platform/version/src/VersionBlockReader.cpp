#include "version/VersionBlockReader.h"

#include "version/ver.h"

#include "base/ByteReader.h"
#include "base/ascii.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::version {
namespace {

// Two little-endian WORDs, the block's length and its value's length; the key starts right after
// them.
constexpr std::size_t kHeaderSize = 4;
// The length of 16 is given so that the terminating NUL takes part in the match: 15 letters and
// the NUL.
constexpr std::string_view kRootKey { "VS_VERSION_INFO\0", 16 };
constexpr std::size_t kMaxDepth = 8; // the layout has four levels

constexpr std::size_t align4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t { 3 };
}

// One block, parsed from the start of `bytes`. Offsets are relative to the
// block's first byte, whose alignment is that of the image.
struct Block {
    std::string_view key;
    std::span<const BYTE> value;
    std::span<const BYTE> children; // from the first child to the block's end
    std::size_t length = 0;
};

std::optional<Block> parseBlock(std::span<const BYTE> bytes)
{
    base::ByteReader header(bytes);
    WORD lengthField = 0;
    WORD valueLengthField = 0;
    if (!header.readU16le(lengthField) || !header.readU16le(valueLengthField))
        return std::nullopt;
    const std::size_t length = lengthField;
    const std::size_t valueLength = valueLengthField;
    // The smallest block is 5 bytes, the header and the NUL of an empty key. Bytes beyond the
    // length are fine, since siblings or the rest of the file may follow.
    if (length < kHeaderSize + 1 || length > bytes.size())
        return std::nullopt;
    const std::span<const BYTE> block = bytes.first(length);

    const auto* keyStart = reinterpret_cast<const char*>(block.data() + kHeaderSize);
    // The search stops at the block's end, so a key without a NUL inside its own block is refused.
    const auto* nul = static_cast<const char*>(std::memchr(keyStart, 0, length - kHeaderSize));
    if (nul == nullptr)
        return std::nullopt;
    const std::size_t keyEnd = kHeaderSize + static_cast<std::size_t>(nul - keyStart) + 1;

    // The value starts on a four-byte boundary: "StringFileInfo" ends, with its NUL, at 4 + 15 =
    // 19, so the value is at 20.
    const std::size_t valueStart = align4(keyEnd);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (valueStart > length || valueLength > length - valueStart)
        return std::nullopt;
    // The padding after a last value may lie outside the block. A 5-byte value at 20 in a block of
    // 25 bytes gives 28, cut back to 25, which leaves no children.
    const std::size_t childrenStart = std::min(align4(valueStart + valueLength), length);

    Block result;
    result.key = std::string_view(keyStart, static_cast<std::size_t>(nul - keyStart));
    result.value = block.subspan(valueStart, valueLength);
    result.children = block.subspan(childrenStart);
    result.length = length;
    return result;
}

// Calls `visit` for each child block; false when a child is malformed.
template <typename Visit>
bool forEachChild(const Block& parent, Visit visit)
{
    std::span<const BYTE> rest = parent.children;
    while (!rest.empty()) {
        const std::optional<Block> child = parseBlock(rest);
        if (!child)
            return false;
        // Stopping early is not an error: the result stays true and the siblings after this one
        // are not parsed.
        if (!visit(*child))
            return true;
        // A child's length leaves out the padding before its next sibling. As a length is at least
        // 5, each step moves on by at least 8 bytes and the loop ends.
        const std::size_t next = align4(child->length);
        if (next >= rest.size())
            break;
        rest = rest.subspan(next);
    }
    return true;
}

bool isWellFormed(const Block& block, std::size_t depth)
{
    // Bounds the recursion, so that deeply nested input cannot exhaust the stack.
    if (depth > kMaxDepth)
        return false;
    // forEachChild returns true when the visitor stops it, so a bad grandchild has to be reported
    // through this flag.
    bool childrenWellFormed = true;
    const bool parsed = forEachChild(block, [&](const Block& child) {
        childrenWellFormed = isWellFormed(child, depth + 1);
        return childrenWellFormed;
    });
    return parsed && childrenWellFormed;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return base::equalsNoCase(a, b);
}

std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further backslash the part runs to the end of the path, and start then passes
        // the size and ends the loop. Empty parts are dropped, so "\" gives no parts at all.
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool hasRootHeader(std::span<const BYTE> bytes)
{
    // Header, key, then the fixed info right after it (the key ends on a
    // four-byte boundary).
    constexpr std::size_t fixedAt = kHeaderSize + kRootKey.size();
    // Once this holds, the reads below stay inside the bytes, which is why their results are not
    // tested.
    if (bytes.size() < fixedAt + sizeof(VS_FIXEDFILEINFO))
        return false;
    base::ByteReader reader(bytes);
    WORD valueLength = 0;
    DWORD signature = 0;
    reader.skip(2);
    reader.readU16le(valueLength);
    if (valueLength != sizeof(VS_FIXEDFILEINFO))
        return false;
    if (std::memcmp(bytes.data() + kHeaderSize, kRootKey.data(), kRootKey.size()) != 0)
        return false;
    // The reader stands at 4, so this brings it to 20, where the fixed info begins with its
    // signature.
    reader.skip(kRootKey.size());
    reader.readU32le(signature);
    return signature == VS_FFI_SIGNATURE;
}

} // namespace

bool isValidVersionBlock(std::span<const BYTE> block)
{
    if (!hasRootHeader(block))
        return false;
    const std::optional<Block> root = parseBlock(block);
    return root && isWellFormed(*root, 0);
}

std::optional<std::span<const BYTE>> findVersionBlock(std::span<const BYTE> bytes)
{
    // The root key is a fixed string, so search for it and check the header
    // before it; other occurrences (a reader's own string constants) fail the
    // checks and the search goes on.
    const auto* begin = bytes.data();
    const auto* end = bytes.data() + bytes.size();
    const auto* at = begin;
    while (true) {
        at = std::search(
            at, end, kRootKey.begin(), kRootKey.end(), [](BYTE byte, char c) { return byte == static_cast<BYTE>(c); });
        if (at == end)
            return std::nullopt;
        const std::size_t keyOffset = static_cast<std::size_t>(at - begin);
        if (keyOffset >= kHeaderSize) {
            const std::span<const BYTE> candidate = bytes.subspan(keyOffset - kHeaderSize);
            if (isValidVersionBlock(candidate))
                return candidate.first(parseBlock(candidate)->length);
        }
        ++at;
    }
}

std::optional<std::span<const BYTE>> queryVersionValue(std::span<const BYTE> block, std::string_view path)
{
    std::optional<Block> current = parseBlock(block);
    if (!current)
        return std::nullopt;
    // A path without parts skips the loop and yields the root's own value, the fixed info. Among
    // siblings with the same key the first one wins.
    for (std::string_view part : splitPath(path)) {
        std::optional<Block> found;
        const bool parsed = forEachChild(*current, [&](const Block& child) {
            if (equalsIgnoringCase(child.key, part))
                found = child;
            return !found;
        });
        if (!parsed || !found)
            return std::nullopt;
        // The views in found point into the caller's bytes, not into the parent block, so the
        // parent can be overwritten.
        current = found;
    }
    return current->value;
}

} // namespace platform::version
