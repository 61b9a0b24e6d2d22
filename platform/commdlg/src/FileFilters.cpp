#include "FileFilters.h"

#include "dos/Wildcard.h"

#include <algorithm>

namespace platform::commdlg {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

FileFilters FileFilters::parse(const char* list)
{
    FileFilters result;
    if (list == nullptr)
        return result;
    const char* at = list;
    while (*at != '\0') {
        const std::string_view name(at);
        at += name.size() + 1;
        const std::string_view patterns(at);
        result.m_filters.push_back(
            FileFilter { std::string(name), std::string(trimmed(patterns)), splitPatterns(patterns) });
        if (patterns.empty())
            break; // its NUL was the end of the list
        at += patterns.size() + 1;
    }
    return result;
}

std::vector<std::string> FileFilters::splitPatterns(std::string_view text)
{
    std::vector<std::string> patterns;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further ';' the search gives npos, which is cut to the text's size.
        // "*.wav;*.mid" ends pieces at 5 and 11, so start becomes 6, then 12, past the size of 11,
        // and the loop ends.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view pattern = trimmed(text.substr(start, end - start));
        if (!pattern.empty())
            patterns.emplace_back(pattern);
        start = end + 1;
    }
    return patterns;
}

bool FileFilters::matchesAny(const std::vector<std::string>& patterns, std::string_view name)
{
    for (const std::string& pattern : patterns)
        if (dos::matchesWildcard(pattern, name))
            return true;
    return false;
}

} // namespace platform::commdlg
