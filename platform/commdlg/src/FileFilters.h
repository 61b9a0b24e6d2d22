// The file types of a dialog, from the record's filter list: pairs of a name
// and one or more patterns separated by ';', each pair NUL-separated, the list
// ending with an empty name. Blanks around a pattern do not count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::commdlg {

struct FileFilter {
    std::string name;
    std::string patternText;           // as given, blanks trimmed
    std::vector<std::string> patterns; // each pattern, blanks trimmed
};

class FileFilters {
public:
    // A null list gives no filters.
    static FileFilters parse(const char* list);
    // The patterns of a typed filter such as "*.wav;*.mid".
    static std::vector<std::string> splitPatterns(std::string_view text);
    static bool matchesAny(const std::vector<std::string>& patterns, std::string_view name);

    const std::vector<FileFilter>& filters() const { return m_filters; }
    bool empty() const { return m_filters.empty(); }

private:
    std::vector<FileFilter> m_filters;
};

} // namespace platform::commdlg
