#include "base/ansi.h"

#include <gtest/gtest.h>

#include <ostream>

using platform::base::ansiEqualsNoCase;
using platform::base::ansiToUtf8;
using platform::base::ansiUpper;

namespace {

struct Reading {
    const char* name;
    const char* bytes;
    const char* utf8;
};

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.name;
}

class AnsiReading : public testing::TestWithParam<Reading> {};

TEST_P(AnsiReading, GivesUtf8)
{
    EXPECT_EQ(ansiToUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, AnsiReading,
    testing::Values(Reading { "Ascii", "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\A.WAV" },
        Reading { "Utf8KeptAsItIs", "caf\xC3\xA9.wav", "caf\xC3\xA9.wav" },
        Reading { "Latin1Name", "caf\xE9.wav", "caf\xC3\xA9.wav" },
        // A list written on Windows: U acute, O acute.
        Reading { "WindowsList", "C:\\M\xDASICA\\CANCI\xD3N.WAV", "C:\\M\xC3\x9ASICA\\CANCI\xC3\x93N.WAV" },
        // 0x80 and 0x9F lie in the part that differs from Latin-1.
        Reading { "EuroAndYDiaeresis", "\x80\x9F", "\xE2\x82\xAC\xC5\xB8" },
        Reading { "UndefinedByteIsItsControl", "\x81", "\xC2\x81" },
        // A UTF-8 directory and a Latin-1 name in one path.
        Reading { "MixedPath", "M\xC3\xBAsica\\can\xE7\xE3o.wav", "M\xC3\xBAsica\\can\xC3\xA7\xC3\xA3o.wav" },
        Reading { "CutSequence", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A" }),
    [](const testing::TestParamInfo<Reading>& row) { return std::string(row.param.name); });

TEST(AnsiCase, UpperCaseFollowsUnicode)
{
    EXPECT_EQ(ansiUpper("canci\xC3\xB3n \xE6\x9B\xB2.omb"), "CANCI\xC3\x93N \xE6\x9B\xB2.OMB");
    EXPECT_EQ(ansiUpper("\xD0\xBC\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0"),
        "\xD0\x9C\xD0\xA3\xD0\x97\xD0\xAB\xD0\x9A\xD0\x90"); // музыка
}

TEST(AnsiCase, Cp1252BytesStayInTheirCodePage)
{
    EXPECT_EQ(ansiUpper("caf\xE9"), "CAF\xC9");
    // y diaeresis upper-cases to a character of the 0x80 row, s caron too.
    EXPECT_EQ(ansiUpper("\xFF\x9A"), "\x9F\x8A");
}

TEST(AnsiCase, EqualityWithoutRegardToCaseAcrossEncodings)
{
    EXPECT_TRUE(ansiEqualsNoCase("M\xDASICA", "M\xC3\xBAsica"));
    EXPECT_TRUE(ansiEqualsNoCase("CANCI\xD3N.WAV", "canci\xC3\xB3n.wav"));
    EXPECT_TRUE(ansiEqualsNoCase("caf\xE9.WAV", "CAF\xC3\x89.wav"));
    EXPECT_FALSE(ansiEqualsNoCase("cafe.wav", "caf\xC3\xA9.wav"));
    EXPECT_FALSE(ansiEqualsNoCase("caf\xC3\xA9", "caf\xC3\xA9s"));
    EXPECT_FALSE(ansiEqualsNoCase("", "a"));
    EXPECT_TRUE(ansiEqualsNoCase("", ""));
}

} // namespace
