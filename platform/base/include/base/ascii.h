// Case folding of the layer. Names and keys compare without regard to the
// case of ASCII letters; other bytes of a UTF-8 text compare as they are.
#pragma once

#include <string>
#include <string_view>

namespace platform::base {

constexpr char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// <0, 0 or >0, as strcmp, with ASCII letters folded to lower case.
int compareNoCase(std::string_view left, std::string_view right);
bool equalsNoCase(std::string_view left, std::string_view right);
std::string toLower(std::string_view text);

} // namespace platform::base
