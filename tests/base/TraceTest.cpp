#include "base/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::base::jsonQuote;

TEST(Trace, QuotesControlCharactersAndQuotes)
{
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        { "plain", "\"plain\"" }, { "say \"hi\"", "\"say \\\"hi\\\"\"" }, { "C:\\DIR", "\"C:\\\\DIR\"" },
        { "a\nb\r\t", "\"a\\nb\\r\\t\"" }, { "\x01", "\"\\u0001\"" }, { "\xC3\xA9", "\"\xC3\xA9\"" },
        // Bytes that are not UTF-8 (a play list in a Windows code page) are
        // escaped as the characters of their numbers; UTF-8 stays as it is.
        { "C:\\Caf\xE9.wav", "\"C:\\\\Caf\\u00e9.wav\"" }, { "\x93quoted\x94", "\"\\u0093quoted\\u0094\"" },
        { "\xC3", "\"\\u00c3\"" },                                  // cut short
        { "\xC3\xA9\xA9", "\"\xC3\xA9\\u00a9\"" },                  // a stray continuation byte
        { "\xC0\xAF", "\"\\u00c0\\u00af\"" },                       // overlong '/'
        { "\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\"" },            // a surrogate
        { "\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\"" },             // U+1F3B5
        { "\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\"" }, // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonQuote(c.text), c.json) << c.text;
}

namespace {

namespace fs = std::filesystem;

// Runs the probe with the trace at path and the umask given; its exit
// status (0: the trace was written).
int runProbe(const std::string& path, mode_t mask, const char* text = "probe")
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(mask);
        ::setenv("OMBRELO_TRACE", path.c_str(), 1);
        ::execl(OMBRELO_TRACE_PROBE, OMBRELO_TRACE_PROBE, text, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path home()
{
    return fs::path(std::getenv("HOME"));
}

constexpr uid_t kNobody = 65534;

} // namespace

TEST(Trace, ANewTraceHasTheModeTheUmaskGives)
{
    for (const mode_t mask : { mode_t(022), mode_t(077), mode_t(0) }) {
        SCOPED_TRACE(mask);
        const std::string path = home() / ("new-" + std::to_string(mask) + ".trace");
        ASSERT_EQ(runProbe(path, mask), 0);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
        EXPECT_NE(readText(path).find("{\"ev\":\"probe\",\"text\":\"probe\",\"t\":"), std::string::npos);
    }
}

TEST(Trace, AnExistingTraceAndTheUsersOwnLinkAreAppendedTo)
{
    const std::string path = home() / "kept.trace";
    std::ofstream(path) << "earlier\n";
    ::chmod(path.c_str(), 0600);
    const std::string link = home() / "link.trace";
    fs::create_symlink(path, link);
    ASSERT_EQ(runProbe(path, 022, "first"), 0);
    ASSERT_EQ(runProbe(link, 022, "second"), 0);
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("earlier\n{\"ev\":\"probe\",\"text\":\"first\"", 0), 0u) << text;
    EXPECT_NE(text.find("\"text\":\"second\""), std::string::npos) << text;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600) << "the mode of a trace that exists stays";
}

TEST(Trace, AnotherUsersLinkOrFileIsNotWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user here";
    // A directory others may write, without the sticky bit that would make
    // the kernel refuse the link already.
    const fs::path shared = home() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    // This user's file that a planted link points at.
    const std::string mine = home() / "mine.txt";
    std::ofstream(mine) << "my data\n";
    const std::string planted = shared / "planted.trace";
    fs::create_symlink(mine, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    // A file the other user keeps there, writable by all.
    const std::string theirs = shared / "theirs.trace";
    std::ofstream(theirs) << "their data\n";
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);

    EXPECT_EQ(runProbe(planted, 022), 1);
    EXPECT_EQ(readText(mine), "my data\n");
    EXPECT_EQ(runProbe(theirs, 022), 1);
    EXPECT_EQ(readText(theirs), "their data\n");
}
