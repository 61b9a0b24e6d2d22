#include "base/Trace.h"

#include <gtest/gtest.h>

using platform::base::jsonQuote;

TEST(Trace, QuotesControlCharactersAndQuotes)
{
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        { "plain", "\"plain\"" },
        { "say \"hi\"", "\"say \\\"hi\\\"\"" },
        { "C:\\DIR", "\"C:\\\\DIR\"" },
        { "a\nb\r\t", "\"a\\nb\\r\\t\"" },
        { "\x01", "\"\\u0001\"" },
        { "\xC3\xA9", "\"\xC3\xA9\"" },
        // Bytes that are not UTF-8 (a play list in a Windows code page) are
        // escaped as the characters of their numbers; UTF-8 stays as it is.
        { "C:\\Caf\xE9.wav", "\"C:\\\\Caf\\u00e9.wav\"" },
        { "\x93quoted\x94", "\"\\u0093quoted\\u0094\"" },
        { "\xC3", "\"\\u00c3\"" },                                  // cut short
        { "\xC3\xA9\xA9", "\"\xC3\xA9\\u00a9\"" },                  // a stray continuation byte
        { "\xC0\xAF", "\"\\u00c0\\u00af\"" },                         // overlong '/'
        { "\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\"" },                // a surrogate
        { "\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\"" },              // U+1F3B5
        { "\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\"" },     // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonQuote(c.text), c.json) << c.text;
}
