#include "base/IniFile.h"

#include "base/ascii.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::base {
namespace {

// Returns a view into text, and strips only spaces and tabs.
std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole of a regular file that is not too large for a settings file.
Result<std::string> readSettingsText(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return Error(errno);
    if (!S_ISREG(info.st_mode))
        return Error("not a regular file", EINVAL);
    const Error tooLarge("larger than 1 MiB", EFBIG);
    if (static_cast<std::uint64_t>(info.st_size) > IniFile::kMaxFileSize)
        return tooLarge;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error(errno);
        if (got == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > IniFile::kMaxFileSize) // it grew since
            return tooLarge;
    }
}

} // namespace

Result<IniFile> IniFile::read(const std::string& linuxPath)
{
    // Not blocked by a FIFO that nobody writes: its type is known before reading.
    const int fd = ::open(linuxPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Error(errno);
    // The result already carries its error code, so closing the descriptor next cannot disturb it.
    auto text = readSettingsText(fd);
    ::close(fd);
    if (!text)
        return text.error();
    return parse(text.value());
}

IniFile::Line IniFile::parseLine(std::string raw, std::string ending)
{
    Line line;
    line.raw = std::move(raw);
    line.ending = std::move(ending);
    // A view into line.raw, so it must be taken after the move above.
    const std::string_view content = trim(line.raw);
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return line;
    if (content.front() == '[') {
        const auto close = content.find(']');
        // "[ Main ] x" is the section "Main"; what follows the bracket survives only in raw.
        // Without a closing bracket the line stays Other, even when it holds an equals sign.
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = std::string(trim(content.substr(1, close - 1)));
        }
        return line;
    }
    // The first equals sign splits, so "a = b=c" has the key "a" and the value "b=c". A semicolon
    // after the value is part of it.
    const auto equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = Kind::Entry;
    line.name = std::string(trim(content.substr(0, equals)));
    line.value = std::string(trim(content.substr(equals + 1)));
    return line;
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view raw = text.substr(start, end - start);
        std::string ending = newline == std::string_view::npos ? "" : "\n";
        // A carriage return counts as part of the line end only before a newline; otherwise it
        // stays in raw.
        if (!raw.empty() && raw.back() == '\r' && !ending.empty()) {
            raw.remove_suffix(1);
            ending = "\r\n";
        }
        file.m_lines.push_back(parseLine(std::string(raw), std::move(ending)));
        // For "a=1\r\nb=2" the second line starts at 5; its end is the size, 8, so start becomes 9
        // and the loop stops. Text that ends with a newline gets no extra empty line.
        start = end + 1;
    }
    return file;
}

std::string IniFile::text() const
{
    std::string out;
    for (const auto& line : m_lines)
        out += line.raw + line.ending;
    return out;
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && equalsNoCase(m_lines[i].name, section))
            return i;
    }
    return std::nullopt;
}

// The index after the last line that belongs to the section at header.
std::size_t IniFile::sectionEnd(std::size_t header) const
{
    std::size_t end = header + 1;
    // Stops at the next header whatever its name, or at the end of the file.
    while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
        ++end;
    return end;
}

std::optional<std::size_t> IniFile::findKey(std::size_t header, std::string_view key) const
{
    // Confined to this one section: a later section of the same name is not searched.
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry && equalsNoCase(m_lines[i].name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const auto line = findKey(*header, key);
    if (!line)
        return std::nullopt;
    return m_lines[*line].value;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> result;
    const auto header = findSection(section);
    if (!header)
        return result;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        // Repeated keys are all returned, whereas value() sees only the first.
        if (m_lines[i].kind == Kind::Entry)
            result.emplace_back(m_lines[i].name, m_lines[i].value);
    }
    return result;
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> result;
    for (const auto& line : m_lines) {
        if (line.kind == Kind::Section)
            result.push_back(line.name);
    }
    return result;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string raw = std::string(key) + "=" + std::string(value);
    auto header = findSection(section);
    if (!header) {
        if (!m_lines.empty()) {
            // A last line without an end would otherwise run together with the line added after
            // it.
            if (m_lines.back().ending.empty())
                m_lines.back().ending = "\r\n";
            // Parts the new section from what precedes it, unless a blank line is already there.
            if (!trim(m_lines.back().raw).empty())
                m_lines.push_back(parseLine("", "\r\n"));
        }
        m_lines.push_back(parseLine("[" + std::string(section) + "]", "\r\n"));
        m_lines.push_back(parseLine(raw, "\r\n"));
        return;
    }
    if (const auto line = findKey(*header, key)) {
        // The whole line is rebuilt, so "Key = 1" set through "key" to 2 becomes "key=2"; only its
        // line end is kept.
        m_lines[*line] = parseLine(raw, m_lines[*line].ending.empty() ? "\r\n" : m_lines[*line].ending);
        return;
    }
    // After the section's last entry, so blank lines and comments that part
    // it from the next section stay below.
    std::size_t at = *header + 1;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, the new line
        // goes in at 2. A section without entries gets it right below its header.
        if (m_lines[i].kind == Kind::Entry)
            at = i + 1;
    }
    // Position at - 1 is at least the header, so it always exists. It lacks a line end only when
    // it is the last line of the file.
    if (m_lines[at - 1].ending.empty())
        m_lines[at - 1].ending = "\r\n";
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), parseLine(raw, "\r\n"));
}

void IniFile::removeKey(std::string_view section, std::string_view key)
{
    const auto header = findSection(section);
    if (!header)
        return;
    // Removes the first match only; a later duplicate in the section then becomes the one value()
    // finds.
    if (const auto line = findKey(*header, key))
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*line));
}

void IniFile::removeSection(std::string_view section)
{
    const auto header = findSection(section);
    if (!header)
        return;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
        m_lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd(*header)));
}

} // namespace platform::base
