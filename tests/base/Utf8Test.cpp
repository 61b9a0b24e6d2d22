#include "base/utf8.h"

#include <gtest/gtest.h>

using platform::base::isValidUtf8;
using platform::base::utf8SequenceLength;

TEST(Utf8, SequenceLengthsAtTheEdgesOfEachForm)
{
    struct Case {
        const char* bytes;
        std::size_t length; // of the sequence at the start; 0: not well-formed
    };
    const Case cases[] = {
        { "a", 1 },
        { "\x7F", 1 },
        { "\xC2\x80", 2 }, // U+0080, the first of two bytes
        { "\xC1\xBF", 0 }, // overlong
        { "\xDF\xBF", 2 },
        { "\xE0\xA0\x80", 3 }, // U+0800
        { "\xE0\x9F\xBF", 0 }, // overlong
        { "\xED\x9F\xBF", 3 }, // U+D7FF
        { "\xED\xA0\x80", 0 }, // U+D800, a surrogate
        { "\xEF\xBF\xBF", 3 },
        { "\xF0\x90\x80\x80", 4 }, // U+10000
        { "\xF0\x8F\xBF\xBF", 0 }, // overlong
        { "\xF4\x8F\xBF\xBF", 4 }, // U+10FFFF
        { "\xF4\x90\x80\x80", 0 }, // above it
        { "\xF5\x80\x80\x80", 0 },
        { "\x80", 0 },     // a continuation byte alone
        { "\xE9t", 0 },    // Windows-1252 e acute
        { "\xE2\x82", 0 }, // cut short
        { "\xE2\x82\x41", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8SequenceLength(c.bytes, 0), c.length) << testing::PrintToString(c.bytes);
}

TEST(Utf8, WholeTexts)
{
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("C:\\MUSIC\\Caf\xC3\xA9.wav"));
    EXPECT_FALSE(isValidUtf8("C:\\MUSIC\\Caf\xE9.wav"));
    EXPECT_FALSE(isValidUtf8("ok\xC3"));
}
