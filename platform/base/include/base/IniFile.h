// IniFile: the text of an initialisation file, kept line by line so that
// editing a value keeps every comment, blank line, unknown line and line end
// as it was. Sections and keys are found without regard to case; the first
// of several equal sections or keys is the one read and written.
#pragma once

#include "base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::base {

class IniFile {
public:
    // Larger than any real settings file.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    static IniFile parse(std::string_view text);
    // Reads a settings file without ever blocking or reading without end:
    // fails with ENOENT when there is none, and with a text when it is not a
    // regular file (a FIFO, a device) or larger than kMaxFileSize.
    static Result<IniFile> read(const std::string& linuxPath);
    std::string text() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The keys and values of a section, in file order; empty when absent.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    std::vector<std::string> sections() const;

    // New lines end with CR LF; a new section goes at the end of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

private:
    enum class Kind { Other, Section, Entry };

    struct Line {
        std::string raw;    // without its line end
        std::string ending; // "\r\n", "\n" or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;  // section name, or key
        std::string value; // an entry's value, blanks around it trimmed
    };

    static Line parseLine(std::string raw, std::string ending);
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;

    std::vector<Line> m_lines;
};

} // namespace platform::base
