// Values written into desktop entries, escaped as freedesktop.org's desktop
// entry format requires, so that no value can end its line, start another
// key or add an argument or a field code to a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace progman {

// Whether the text may stand in a desktop entry at all: valid UTF-8 without
// control characters other than tab, line feed and carriage return.
bool isRepresentable(std::string_view text);

// A string value: backslash, line feed, tab and carriage return escaped, and
// a space at either end, which a reader would trim.
std::string escapeValue(std::string_view text);
std::string unescapeValue(std::string_view value);

// An Exec value: each argument quoted, with '"', '`', '$' and '\' escaped
// inside the quotes and '%' doubled, the whole then escaped as a string.
std::string execValue(const std::vector<std::string>& arguments);

// The part of a file name made from a name: lower-case ASCII letters and
// digits, other runs as one '-', at most 32; "x" when nothing is left.
std::string slugOf(std::string_view name);

} // namespace progman
