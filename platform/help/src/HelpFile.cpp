#include "help/HelpFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace platform::help {
namespace {

constexpr std::string_view kTopicStart = "[topic ";

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return is trimmed at the end only, where a CR LF line ending leaves it.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

base::Error lineError(std::size_t lineNumber, const std::string& what)
{
    return base::Error { "line " + std::to_string(lineNumber) + ": " + what };
}

// Splits "[topic <context> <title>]" into its parts.
base::Result<HelpTopic> parseTopicLine(std::string_view line)
{
    line = trimmed(line);
    // Needs at least one character between the start and the "]", so the lengths taken below
    // cannot go below zero.
    if (line.size() < kTopicStart.size() + 2 || line.back() != ']')
        return base::Error { "topic line without its closing ']'" };
    std::string_view inner = trimmed(line.substr(kTopicStart.size(), line.size() - kTopicStart.size() - 1));
    // Without a space the whole text is taken as the number and the title stays empty, which is
    // refused below. For "131085 Searching for files" the split is at 6, and later spaces stay in
    // the title.
    const std::size_t space = std::min(inner.find(' '), inner.size());
    const std::optional<DWORD> context = HelpFile::parseContext(inner.substr(0, space));
    if (!context)
        return base::Error { "bad context number \"" + std::string(inner.substr(0, space)) + "\"" };
    HelpTopic topic;
    topic.context = *context;
    topic.title = std::string(trimmed(inner.substr(space)));
    if (topic.title.empty())
        return base::Error { "topic without a title" };
    return topic;
}

// Header lines before the first topic: "title ..." and "contents N".
base::Result<void> parseHeaderLine(std::string_view line, std::string& title, std::optional<DWORD>& contents)
{
    line = trimmed(line);
    if (line.empty())
        return {};
    // A word alone, such as "title", gets an empty rest: that clears the title, but fails for
    // "contents", which needs a number.
    const std::size_t space = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = trimmed(line.substr(space));
    if (word == "title") {
        title = std::string(rest);
        return {};
    }
    if (word == "contents") {
        contents = HelpFile::parseContext(rest);
        if (!contents)
            return base::Error { "bad contents context \"" + std::string(rest) + "\"" };
        return {};
    }
    return base::Error { "unknown header line \"" + std::string(line) + "\"" };
}

} // namespace

std::optional<DWORD> HelpFile::parseContext(std::string_view text)
{
    int base = 10;
    // "0x7B" is read as hexadecimal 7B, which is 123. A bare "0x" stays decimal and fails below,
    // because reading stops at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    DWORD value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up, so "12a", signs and surrounding spaces are refused; a value
    // too large for a DWORD is reported through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string> HelpFile::topicLinks(std::string_view html)
{
    constexpr std::string_view kHref = "href=\"topic:";
    std::vector<std::string> links;
    // Each search goes on after the prefix just found, so the loop always moves forward. The texts
    // are returned as they stand, in order and with duplicates; whether they are numbers is for
    // the caller to check. A link without its closing quote ends the search.
    for (std::size_t at = html.find(kHref); at != std::string_view::npos; at = html.find(kHref, at)) {
        at += kHref.size();
        const std::size_t end = html.find('"', at);
        if (end == std::string_view::npos)
            break;
        links.emplace_back(html.substr(at, end - at));
    }
    return links;
}

base::Result<HelpFile> HelpFile::parse(std::string_view text)
{
    if (text.size() > kMaxFileSize)
        return base::Error { "help file larger than " + std::to_string(kMaxFileSize) + " bytes" };
    HelpFile result;
    std::optional<DWORD> contents;
    HelpTopic* current = nullptr;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        // Steps over the LF. On a last line without one, start becomes size + 1, which ends the
        // loop too.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (lineNumber == 1) {
            if (line != kMagic)
                return lineError(1, "not a help file (no \"" + std::string(kMagic) + "\" line)");
        } else if (line.starts_with(kTopicStart)) {
            auto topic = parseTopicLine(line);
            // A topic line that cannot be parsed and one that addTopic() refuses come out as the
            // same kind of result, so both get the line number below.
            auto added = topic ? result.addTopic(std::move(topic).value()) : base::Result<void>(topic.error());
            if (!added)
                return lineError(lineNumber, added.error().text);
            // Taken anew after each addition, since growing the vector may move the topics and
            // leave the old pointer dangling.
            current = &result.m_topics.back();
        } else if (current != nullptr) {
            // Every body line ends in a plain LF in memory, whatever the file used. Blank lines
            // are kept, and header words have no special meaning once a topic has begun.
            current->html.append(line).push_back('\n');
        } else if (auto header = parseHeaderLine(line, result.m_title, contents); !header) {
            return lineError(lineNumber, header.error().text);
        }
    }
    if (lineNumber == 0)
        return base::Error { "empty help file" };
    if (result.m_topics.empty())
        return base::Error { "help file without topics" };
    // The contents line stands before the topics, so its number can be checked only now that all
    // of them are known.
    if (contents)
        TRY(result.setContents(*contents));
    return result;
}

base::Result<HelpFile> HelpFile::load(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return base::Error { "cannot open " + path.string() };
    std::string text;
    char buffer[65536];
    // The last, short read sets the stream's fail state but still delivers bytes, hence the test
    // of gcount(). A file of 70000 bytes arrives as 65536 and then 4464; the next read gives 0 and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so that an oversized file is given up early and not read to
        // its end.
        if (text.size() > kMaxFileSize)
            return base::Error { path.string() + ": larger than " + std::to_string(kMaxFileSize) + " bytes" };
    }
    if (in.bad())
        return base::Error { "cannot read " + path.string() };
    auto file = parse(text);
    if (!file)
        return base::Error { path.string() + ": " + file.error().text };
    return file;
}

base::Result<void> HelpFile::addTopic(HelpTopic topic)
{
    if (topic.title.empty() || topic.title.find('\n') != std::string::npos)
        return base::Error { "topic " + std::to_string(topic.context) + " needs a one-line title" };
    if (topic.html.starts_with(kTopicStart) || topic.html.find("\n" + std::string(kTopicStart)) != std::string::npos)
        return base::Error { "topic " + std::to_string(topic.context)
            + " has a body line that starts with \"[topic \"" };
    if (this->topic(topic.context) != nullptr)
        return base::Error { "context number " + std::to_string(topic.context) + " used twice" };
    m_topics.push_back(std::move(topic));
    return {};
}

base::Result<void> HelpFile::setContents(DWORD context)
{
    if (topic(context) == nullptr)
        return base::Error { "contents topic " + std::to_string(context) + " does not exist" };
    m_contents = context;
    return {};
}

const HelpTopic* HelpFile::topic(DWORD context) const
{
    const auto found = std::find_if(
        m_topics.begin(), m_topics.end(), [context](const HelpTopic& topic) { return topic.context == context; });
    return found == m_topics.end() ? nullptr : &*found;
}

const HelpTopic* HelpFile::contents() const
{
    if (m_contents)
        return topic(*m_contents);
    return m_topics.empty() ? nullptr : &m_topics.front();
}

std::string HelpFile::serialize() const
{
    std::string text(kMagic);
    text += '\n';
    if (!m_title.empty())
        text += "title " + m_title + '\n';
    if (m_contents)
        text += "contents " + std::to_string(*m_contents) + '\n';
    for (const HelpTopic& topic : m_topics) {
        text += "[topic " + std::to_string(topic.context) + ' ' + topic.title + "]\n";
        text += topic.html;
        // A body set by a caller may lack its last newline; without one the next topic line would
        // run into it and be lost as a topic.
        if (!topic.html.empty() && topic.html.back() != '\n')
            text += '\n';
    }
    return text;
}

} // namespace platform::help
