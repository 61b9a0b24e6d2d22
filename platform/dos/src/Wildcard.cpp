#include "dos/Wildcard.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <algorithm>

namespace platform::dos {
namespace {

// The length of the character that starts at text[at], so that '?' takes a
// whole one: a UTF-8 sequence, or a byte that is not one (a Windows-1252
// character).
std::size_t characterLength(std::string_view text, std::size_t at)
{
    return std::max<std::size_t>(base::utf8SequenceLength(text, at), 1);
}

// Glob matching with backtracking to the last '*' only, which is enough
// for a pattern of literals, '?' and '*'.
bool globMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && base::asciiLower(pattern[p]) == base::asciiLower(name[n])) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern;
            starName += characterLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A '*' and then a literal that ends neither in ".*" nor in '.', to which
// the rules after globMatch never apply.
bool isStarLiteral(std::string_view pattern)
{
    if (pattern.size() < 2 || pattern.front() != '*' || pattern.back() == '.')
        return false;
    for (const char c : pattern.substr(1)) {
        if (c == '*' || c == '?')
            return false;
    }
    return true;
}

// globMatch for a '*' and then a literal (the usual "*.wav"), without
// backtracking: the name's characters up to the literal's length from its
// end are what the '*' takes, and the rest must be the literal.
bool matchesStarLiteral(std::string_view literal, std::string_view name)
{
    if (name.size() < literal.size())
        return false;
    const std::size_t split = name.size() - literal.size();
    std::size_t at = 0;
    while (at < split)
        at += characterLength(name, at);
    if (at != split)
        return false;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (base::asciiLower(literal[i]) != base::asciiLower(name[split + i]))
            return false;
    }
    return true;
}

} // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name)
{
    if (pattern == "*" || pattern == "*.*")
        return true;
    if (isStarLiteral(pattern))
        return matchesStarLiteral(pattern.substr(1), name);
    if (globMatch(pattern, name))
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return name.find('.') == std::string_view::npos && globMatch(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.size() >= 2 && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return globMatch(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

bool hasWildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace platform::dos
