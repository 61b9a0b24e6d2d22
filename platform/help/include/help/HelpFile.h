// The help file format (".hlp"): UTF-8 text, lines ending in LF or CR LF.
//
//   OMBRELO-HELP 1                      first line, exactly
//   title Ombrelo Help                  optional: the viewer's caption
//   contents 0x10000                    optional: context of the contents topic
//                                       (default: the first topic)
//   [topic 0x10000 Contents]            a topic: context number (decimal or
//   <h1>Ombrelo</h1>                      0x hex, 32 bits), then its title; the
//   <p>See <a href="topic:131085">        lines up to the next "[topic " line
//   searching</a>.</p>                    are its HTML body
//   [topic 131085 Searching for files]
//   ...
//
// Context numbers are unique. A link to another topic is href="topic:<context>".
// The build step (ombrelo_add_help_file in cmake/OmbreloHelpFile.cmake) makes
// such a file from a help project and checks every link.
#pragma once

#include "base/Result.h"
#include "kernel/wintypes.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

struct HelpTopic {
    DWORD context = 0;
    std::string title;
    std::string html;
};

class HelpFile {
public:
    static constexpr std::string_view kMagic = "OMBRELO-HELP 1";
    static constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

    // Fails with a reason naming the line when the text is not a help file.
    static base::Result<HelpFile> parse(std::string_view text);
    static base::Result<HelpFile> load(const std::filesystem::path& path);

    // Adds a topic; fails on a context number already taken.
    base::Result<void> addTopic(HelpTopic topic);
    // Fails when no topic has that context.
    base::Result<void> setContents(DWORD context);
    void setTitle(std::string title) { m_title = std::move(title); }

    const std::string& title() const { return m_title; }
    const std::vector<HelpTopic>& topics() const { return m_topics; }
    const HelpTopic* topic(DWORD context) const;
    // The contents topic; nullptr only when there are no topics.
    const HelpTopic* contents() const;

    std::string serialize() const;

    // "123" or "0x7B"; nullopt for anything else or a value over 32 bits.
    static std::optional<DWORD> parseContext(std::string_view text);
    // The text after "topic:" of every href="topic:..." in the HTML.
    static std::vector<std::string> topicLinks(std::string_view html);

private:
    std::string m_title;
    std::optional<DWORD> m_contents;
    std::vector<HelpTopic> m_topics;
};

} // namespace platform::help
