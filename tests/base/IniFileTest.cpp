#include "base/IniFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using platform::base::IniFile;

namespace {

const char* const sample = "; settings\r\n"
                           "[Recent File List]\r\n"
                           "File1=C:\\A.OMB\r\n"
                           "  file2 =  C:\\B.OMB  \r\n"
                           "\r\n"
                           "[Other]\n"
                           "# kept\n"
                           "junk line\n"
                           "Key=Value";

TEST(IniFile, ReadsWithoutRegardToCase)
{
    const auto file = IniFile::parse(sample);
    EXPECT_EQ(file.value("recent file list", "FILE1"), "C:\\A.OMB");
    EXPECT_EQ(file.value("Recent File List", "File2"), "C:\\B.OMB");
    EXPECT_EQ(file.value("OTHER", "key"), "Value");
    EXPECT_FALSE(file.value("Other", "junk line").has_value());
    EXPECT_FALSE(file.value("Missing", "Key").has_value());
    EXPECT_FALSE(file.value("Other", "File1").has_value()); // keys belong to their section

    const auto entries = file.entries("recent file list");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].first, "file2");
    EXPECT_EQ(file.sections(), (std::vector<std::string> { "Recent File List", "Other" }));
}

TEST(IniFile, UntouchedTextComesBackByteForByte)
{
    EXPECT_EQ(IniFile::parse(sample).text(), sample);
    EXPECT_EQ(IniFile::parse("").text(), "");
}

TEST(IniFile, EditsKeepEverythingElse)
{
    struct Case {
        const char* name;
        void (*edit)(IniFile&);
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "replace keeps its line end", [](IniFile& f) { f.setValue("S", "k", "new"); }, "; c\n[s]\nK=old\n; tail\n",
            "; c\n[s]\nk=new\n; tail\n" },
        { "new key after the last entry, before the blank line", [](IniFile& f) { f.setValue("S", "b", "2"); },
            "[S]\r\na=1\r\n\r\n[T]\r\n", "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\n" },
        { "new key in a section without entries", [](IniFile& f) { f.setValue("S", "a", "1"); }, "[S]",
            "[S]\r\na=1\r\n" },
        { "new section at the end, parted by a blank line", [](IniFile& f) { f.setValue("New", "a", "1"); },
            "[S]\r\nx=1", "[S]\r\nx=1\r\n\r\n[New]\r\na=1\r\n" },
        { "new file", [](IniFile& f) { f.setValue("Recent File List", "File1", "C:\\A.OMB"); }, "",
            "[Recent File List]\r\nFile1=C:\\A.OMB\r\n" },
        { "remove key", [](IniFile& f) { f.removeKey("s", "B"); }, "[S]\na=1\nb=2\n;c\n", "[S]\na=1\n;c\n" },
        { "remove section up to the next", [](IniFile& f) { f.removeSection("s"); }, ";top\n[S]\na=1\n\n[T]\nb=2\n",
            ";top\n[T]\nb=2\n" },
        { "remove what is not there",
            [](IniFile& f) {
                f.removeKey("S", "zz");
                f.removeSection("zz");
            },
            "[S]\na=1\n", "[S]\na=1\n" },
    };
    for (const auto& c : cases) {
        auto file = IniFile::parse(c.before);
        c.edit(file);
        EXPECT_EQ(file.text(), c.after) << c.name;
    }
}

TEST(IniFile, FirstOfDuplicatesWins)
{
    // [S] and [s] are the same name. Reading and setting both stop at the first match, so the
    // later duplicates keep their values and their places.
    auto file = IniFile::parse("[S]\na=1\na=2\n[s]\na=3\n");
    EXPECT_EQ(file.value("S", "a"), "1");
    file.setValue("s", "A", "9");
    EXPECT_EQ(file.text(), "[S]\nA=9\na=2\n[s]\na=3\n");
}

TEST(IniFile, ReadsARegularFileOfAtMost1MiBOnly)
{
    namespace fs = std::filesystem;
    const std::string entry = "[A]\nk=v\n";
    std::ofstream("small.ini", std::ios::binary) << entry;
    std::ofstream("largest.ini", std::ios::binary) << entry << std::string(IniFile::kMaxFileSize - entry.size(), ';');
    std::ofstream("larger.ini", std::ios::binary) << entry;
    fs::resize_file("larger.ini", IniFile::kMaxFileSize + 1);
    std::ofstream("sparse.ini", std::ios::binary) << entry;
    fs::resize_file("sparse.ini", std::uintmax_t(1) << 30);
    ASSERT_EQ(::mkfifo("fifo.ini", 0600), 0);    // nobody writes it: reading would wait for ever
    fs::create_symlink("/dev/zero", "zero.ini"); // reading would never end

    struct Case {
        const char* path;
        int error; // 0: read
        const char* text;
    };
    const Case cases[] = {
        { "small.ini", 0, "" },
        { "largest.ini", 0, "" },
        { "larger.ini", EFBIG, "larger than 1 MiB" },
        { "sparse.ini", EFBIG, "larger than 1 MiB" },
        { "fifo.ini", EINVAL, "not a regular file" },
        { "zero.ini", EINVAL, "not a regular file" },
        { "missing.ini", ENOENT, "" },
    };
    for (const auto& c : cases) {
        const auto file = IniFile::read(c.path);
        if (c.error == 0) {
            ASSERT_TRUE(file) << c.path;
            EXPECT_EQ(file->value("a", "K"), "v") << c.path;
            continue;
        }
        ASSERT_FALSE(file) << c.path;
        EXPECT_EQ(file.error().code, c.error) << c.path;
        EXPECT_EQ(file.error().text, c.text) << c.path;
    }
}

} // namespace
