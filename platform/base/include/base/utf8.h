// UTF-8 as the layer's texts hold it: the ANSI code page of this platform.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::base {

// The length of the well-formed UTF-8 sequence that starts at text[at], or 0
// when the bytes there are not one (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate, a code point above U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);
bool isValidUtf8(std::string_view text);

} // namespace platform::base
