#include "base/ascii.h"

#include <gtest/gtest.h>

using namespace platform::base;

namespace {

struct CompareCase {
    const char* left;
    const char* right;
    int sign;
};

int sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(AsciiTest, ComparesWithAsciiLettersFolded)
{
    const CompareCase cases[] = {
        { "abc", "ABC", 0 }, { "Readme.TXT", "README.txt", 0 },
        { "a", "B", -1 }, // folded: 'a' < 'b', though 'a' > 'B' as bytes
        { "_", "a", -1 }, // '_' sorts before the letters, as lower case does
        { "ab", "abc", -1 }, { "abc", "ab", 1 }, { "", "", 0 },
        { "\xC3\x89", "\xC3\xA9", -1 }, // É and é: bytes above ASCII are not folded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareNoCase(c.left, c.right)), c.sign) << c.left << " / " << c.right;
        EXPECT_EQ(equalsNoCase(c.left, c.right), c.sign == 0) << c.left << " / " << c.right;
    }
}

TEST(AsciiTest, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(toLower("MIXED Case 123 \xC3\x89"), "mixed case 123 \xC3\x89");
    EXPECT_EQ(asciiUpper('z'), 'Z');
    EXPECT_EQ(asciiUpper('@'), '@');
    EXPECT_EQ(asciiLower('['), '[');
}

} // namespace
