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
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonQuote(c.text), c.json) << c.text;
}
