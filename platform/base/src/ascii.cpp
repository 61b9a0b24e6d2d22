/*
 * Compares and lowercases text byte by byte through asciiLower; the comparisons build no lowered
 * copies.
 */
#include "base/ascii.h"

#include <algorithm>

namespace platform::base {

int compareNoCase(std::string_view left, std::string_view right)
{
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const auto a = static_cast<unsigned char>(asciiLower(left[i]));
        const auto b = static_cast<unsigned char>(asciiLower(right[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    // A text that begins the other sorts first: "ab" comes before "ABC".
    return left.size() < right.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && compareNoCase(left, right) == 0;
}

std::string toLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiLower);
    return out;
}

} // namespace platform::base
