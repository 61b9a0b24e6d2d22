#include "help/HelpFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::help::HelpFile;
using platform::help::HelpTopic;

namespace {

// Mixes the forms the parser has to accept: CRLF line ends, decimal and hexadecimal context
// numbers, spaces around a title, and a body line that contains a bracket without starting a
// topic.
constexpr const char* kSample = "OMBRELO-HELP 1\r\n"
                                "title Sample Help\r\n"
                                "contents 0x2000D\r\n"
                                "\r\n"
                                "[topic 1 First topic]\r\n"
                                "<p>one</p>\r\n"
                                "[topic 0x2000D  Search dialog ]\r\n"
                                "<p>two</p>\r\n"
                                "<p>[not a topic line]</p>\r\n";

} // namespace

TEST(HelpFile, ParsesHeaderTopicsAndBodies)
{
    auto parsed = HelpFile::parse(kSample);
    ASSERT_TRUE(parsed) << parsed.error().text;
    const HelpFile& file = parsed.value();
    EXPECT_EQ(file.title(), "Sample Help");
    ASSERT_EQ(file.topics().size(), 2u);
    EXPECT_EQ(file.topics()[0].context, 1u);
    EXPECT_EQ(file.topics()[0].title, "First topic");
    EXPECT_EQ(file.topics()[0].html, "<p>one</p>\n");
    // 131085 is 0x2000D in decimal, so a topic is found by value however its number was written.
    ASSERT_NE(file.topic(131085), nullptr);
    EXPECT_EQ(file.topic(131085)->title, "Search dialog");
    // CRLF in the source becomes a bare newline in the body.
    EXPECT_EQ(file.topic(131085)->html, "<p>two</p>\n<p>[not a topic line]</p>\n");
    ASSERT_NE(file.contents(), nullptr);
    EXPECT_EQ(file.contents()->context, 131085u);
    EXPECT_EQ(file.topic(2), nullptr);
}

// Topic 7 stands before topic 3, which shows that the default is the first in the file and not the
// lowest number.
TEST(HelpFile, ContentsDefaultsToTheFirstTopic)
{
    auto parsed = HelpFile::parse("OMBRELO-HELP 1\n[topic 7 Seven]\n[topic 3 Three]\n");
    ASSERT_TRUE(parsed) << parsed.error().text;
    const HelpFile& file = parsed.value();
    EXPECT_EQ(file.contents()->context, 7u);
    EXPECT_EQ(file.topic(7)->html, "");
}

TEST(HelpFile, SerializedFileReadsBackTheSame)
{
    auto parsed = HelpFile::parse(kSample);
    ASSERT_TRUE(parsed) << parsed.error().text;
    const HelpFile& file = parsed.value();
    // Compares the parsed contents and not the text, since line ends and number forms may differ
    // after writing.
    auto reparsed = HelpFile::parse(file.serialize());
    ASSERT_TRUE(reparsed) << reparsed.error().text;
    const HelpFile& again = reparsed.value();
    EXPECT_EQ(again.title(), file.title());
    EXPECT_EQ(again.contents()->context, file.contents()->context);
    ASSERT_EQ(again.topics().size(), file.topics().size());
    for (std::size_t i = 0; i < file.topics().size(); ++i) {
        EXPECT_EQ(again.topics()[i].context, file.topics()[i].context);
        EXPECT_EQ(again.topics()[i].title, file.topics()[i].title);
        EXPECT_EQ(again.topics()[i].html, file.topics()[i].html);
    }
}

TEST(HelpFile, RefusesMalformedFilesNamingTheLine)
{
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // A repeated context number is detected by value, so 0x1 collides with 1. The number
    // 4294967296 is one more than a DWORD can hold. The contents topic can be looked up only once
    // the topics are read, and its error is checked without a line number.
    const Case cases[] = {
        { "", "empty" },
        { "WINHELP\n[topic 1 A]\n", "line 1" },
        { "OMBRELO-HELP 2\n[topic 1 A]\n", "line 1" },
        { "OMBRELO-HELP 1\n", "without topics" },
        { "OMBRELO-HELP 1\ntitle X\n", "without topics" },
        { "OMBRELO-HELP 1\nauthor me\n[topic 1 A]\n", "line 2: unknown header" },
        { "OMBRELO-HELP 1\ncontents ten\n[topic 1 A]\n", "line 2: bad contents" },
        { "OMBRELO-HELP 1\ncontents 5\n[topic 1 A]\n", "contents topic 5" },
        { "OMBRELO-HELP 1\n[topic 1 A]\n[topic 0x1 B]\n", "line 3: context number 1 used twice" },
        { "OMBRELO-HELP 1\n[topic x1 A]\n", "line 2: bad context" },
        { "OMBRELO-HELP 1\n[topic 4294967296 A]\n", "line 2: bad context" },
        { "OMBRELO-HELP 1\n[topic 1 A\n", "line 2: topic line without" },
        { "OMBRELO-HELP 1\n[topic 1]\n", "line 2" },
    };
    for (const Case& c : cases) {
        const auto parsed = HelpFile::parse(c.text);
        ASSERT_FALSE(parsed) << c.text;
        const std::string& error = parsed.error().text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(HelpFile, TopicsThatCouldNotBeWrittenBackAreRefused)
{
    struct Case {
        HelpTopic topic;
    };
    // An empty title or one with a newline can't form a valid topic line. A body line that starts
    // with "[topic " would be read back as a new topic, whether it is the first line or a later
    // one.
    const Case cases[] = {
        { { 1, "", "<p>x</p>" } },
        { { 1, "two\nlines", "<p>x</p>" } },
        { { 1, "A", "[topic 2 B]\n" } },
        { { 1, "A", "<p>x</p>\n[topic 2 B]\n" } },
    };
    for (const Case& c : cases) {
        HelpFile file;
        EXPECT_FALSE(file.addTopic(c.topic)) << c.topic.title << " / " << c.topic.html;
        // A refused topic must leave the file as it was.
        EXPECT_TRUE(file.topics().empty());
    }
}

TEST(HelpFile, ParsesContextNumbersAndTopicLinks)
{
    struct Case {
        const char* text;
        std::optional<DWORD> value;
    };
    const Case cases[] = {
        { "0", 0 },
        { "131085", 131085 },
        { "0x2000D", 0x2000D },
        { "0X2000d", 0x2000D },
        { "4294967295", 0xFFFFFFFF },
        { "4294967296", std::nullopt },
        { "", std::nullopt },
        { "0x", std::nullopt },
        { "12a", std::nullopt },
        { "-1", std::nullopt },
        { " 1", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFile::parseContext(c.text), c.value) << c.text;

    EXPECT_EQ(HelpFile::topicLinks(R"(<a href="topic:1">a</a> <a href="http://x">b</a> <a href="topic:0x2000D">c</a>)"),
        (std::vector<std::string> { "1", "0x2000D" }));
    EXPECT_TRUE(HelpFile::topicLinks(R"(<a href="topic:12)").empty());
}

// The build step made this file from the project in project/.
TEST(HelpCompiler, BuildsTheHelpFileFromItsProject)
{
    auto loaded = HelpFile::load(SAMPLE_HELP_FILE);
    ASSERT_TRUE(loaded) << loaded.error().text;
    const HelpFile& file = loaded.value();
    EXPECT_EQ(file.title(), "Sample Help");
    EXPECT_EQ(file.contents()->context, 0x10000u);
    ASSERT_NE(file.topic(131085), nullptr);
    EXPECT_EQ(file.topic(131085)->title, "Searching for files");
    EXPECT_NE(file.topic(131085)->html.find("Choose a directory"), std::string::npos);
}

TEST(HelpCompiler, RefusesALinkToAMissingTopicAndKeepsTheOldFile)
{
    const std::filesystem::path output = std::filesystem::current_path() / "broken.hlp";
    {
        // The inner block closes the stream, so the old text is on disk before the compiler
        // starts.
        std::ofstream old(output, std::ios::trunc);
        old << "previous";
    }
    // The paths are quoted because they may contain spaces. The expected error message is sent to
    // /dev/null, which needs a POSIX shell.
    const std::string command = std::string("\"") + HELP_COMPILER + "\" \"" + HELP_PROJECT_DIR + "/broken.hpj\" \""
        + output.string() + "\" 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(output);
    std::string text;
    std::getline(in, text);
    // The old content must survive, so a failed build doesn't leave an empty or partial help file.
    EXPECT_EQ(text, "previous");
}
