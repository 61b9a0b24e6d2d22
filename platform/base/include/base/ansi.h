// The layer's texts are UTF-8. Bytes that are not, in a file name or a line
// of a file written elsewhere, are read as Windows-1252, the code page of
// the programs' own desktop: a well-formed UTF-8 sequence stands for its
// character, any other byte for the Windows-1252 character it encodes.
// Case follows Unicode (the C library's C.UTF-8 mappings: one character
// for one), with a byte read as Windows-1252 kept in that code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::base {

// The character of one byte in Windows-1252; the five bytes the code page
// leaves undefined stand for the C1 controls of the same number.
char32_t cp1252Character(unsigned char byte);

// The text in UTF-8, bytes that are not UTF-8 read as Windows-1252.
std::string ansiToUtf8(std::string_view text);

// The text upper-cased character by character.
std::string ansiUpper(std::string_view text);

// Whether the texts name the same characters without regard to case, each
// read as above.
bool ansiEqualsNoCase(std::string_view left, std::string_view right);

} // namespace platform::base
