// DOS wildcard matching, without regard to case: '*' matches any run of
// characters, '?' one character. As on DOS, a pattern ending in ".*" also
// matches names without a dot ("*.*" matches every name), and one ending in
// a lone "." matches only names without a dot.
#pragma once

#include <string_view>

namespace platform::dos {

bool matchesWildcard(std::string_view pattern, std::string_view name);
bool hasWildcards(std::string_view text);

} // namespace platform::dos
