#include "dos/DosPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace platform::dos;

namespace {

std::vector<std::string> namesOf(std::string_view path, std::string_view separators = kDosSeparators)
{
    // The path is a by-value view that takeName shortens from the front, so the caller's view
    // stays whole.
    std::vector<std::string> names;
    while (const auto name = takeName(path, separators))
        names.emplace_back(*name);
    EXPECT_TRUE(path.empty());
    return names;
}

TEST(PathNamesTest, TakesNamesBetweenSeparators)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(namesOf("\\DIR\\FILE.TXT"), (Names { "DIR", "FILE.TXT" }));
    EXPECT_EQ(namesOf("a/b\\\\c\\"), (Names { "a", "b", "c" }));
    EXPECT_EQ(namesOf(".\\a\\.\\..\\b"), (Names { "a", "..", "b" })); // "." goes, ".." stays
    EXPECT_EQ(namesOf(""), Names {});
    EXPECT_EQ(namesOf("\\\\."), Names {});
    EXPECT_EQ(namesOf("/home/a\\b", "/"), (Names { "home", "a\\b" }));
}

TEST(PathNamesTest, LastNameStartsAfterTheLastSeparatorOrTheDrive)
{
    struct Case {
        const char* path;
        std::size_t offset;
    };
    const Case cases[] = {
        { "C:\\DIR\\FILE.TXT", 7 },
        { "DIR/FILE.TXT", 4 },
        { "C:\\DIR/SUB\\", 11 },
        { "D:*.WAV", 2 },
        { "FILE.TXT", 0 },
        { "", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastNameOffset(c.path), c.offset) << c.path;
}

TEST(PathNamesTest, DriveLettersNumberFromA)
{
    EXPECT_EQ(driveNumber('A'), 1);
    EXPECT_EQ(driveNumber('c'), 3);
    EXPECT_EQ(driveNumber('Z'), 26);
    EXPECT_EQ(driveNumber('@'), 0);
    EXPECT_EQ(driveNumber('['), 0);
    EXPECT_EQ(driveNumber('1'), 0);
    EXPECT_EQ(driveLetter(4), 'D');
}

TEST(PathNamesTest, TakesTheDriveOffThePath)
{
    std::string_view path = "d:\\x";
    EXPECT_EQ(takeDrive(path).value(), 4);
    EXPECT_EQ(path, "\\x");

    path = "x\\y";
    // A path without a drive is no error: the result holds an empty optional.
    EXPECT_EQ(takeDrive(path).value(), std::nullopt);
    EXPECT_EQ(path, "x\\y");

    path = "1:\\x";
    const auto bad = takeDrive(path);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, EINVAL);
}

} // namespace
