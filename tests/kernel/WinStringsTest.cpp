#include "kernel/winstrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string format(const char* pattern, ...)
{
    // Room past the limit, since the calls take no buffer size.
    char buffer[WSPRINTF_LIMIT + 16];
    va_list arguments;
    va_start(arguments, pattern);
    const int length = wvsprintf(buffer, pattern, arguments);
    va_end(arguments);
    EXPECT_EQ(length, lstrlen(buffer));
    return buffer;
}

TEST(Wsprintf, Conversions)
{
    const LONG minutes = 3, seconds = 7;
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        { format("%ld:%.2ld", minutes, seconds), "3:07" },
        { format("%ld:%.2ld", LONG { 125 }, LONG { 59 }), "125:59" },
        { format("%d", -12), "-12" },
        { format("%d", 70000), "4464" }, // 16-bit int: the low word
        { format("%d", 40000), "-25536" },
        { format("%u", 65535), "65535" },
        { format("%ld", LONG { -2147483647 - 1 }), "-2147483648" },
        { format("%lu", DWORD { 4294967295u }), "4294967295" },
        { format("%x %X", 0xBEEF, 0xBEEF), "beef BEEF" },
        { format("%lx", DWORD { 0x2000D }), "2000d" },
        { format("%#x %#X", 255, 255), "0xff 0XFF" },
        { format("%#x", 0), "0" },
        { format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042" },
        { format("%05d", -42), "-0042" },
        { format("%8.3ld", LONG { 7 }), "     007" },
        { format("%.0d", 0), "" },
        { format("%s=%c", "File1", 'x'), "File1=x" },
        { format("[%6s][%-6s][%.2s]", "ab", "ab", "abc"), "[    ab][ab    ][ab]" },
        { format("%s", static_cast<const char*>(nullptr)), "(null)" },
        { format("100%%"), "100%" },
        { format("%q%"), "%q%" }, // not conversions: kept as written
        { format("caf\xC3\xA9 %s", "\xC3\xA9"), "caf\xC3\xA9 \xC3\xA9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, StopsAt1024BytesWithTheTerminator)
{
    const std::string long_(2000, 'a');
    char buffer[WSPRINTF_LIMIT + 64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%s%d", long_.c_str(), 5), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(std::string(buffer), std::string(WSPRINTF_LIMIT - 1, 'a'));
    EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#'); // nothing written past the limit

    EXPECT_EQ(wsprintf(buffer, "%2000d", 1), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(buffer[WSPRINTF_LIMIT - 2], ' ');
}

TEST(LString, LengthCopyAndCompare)
{
    EXPECT_EQ(lstrlen("[CreateGroup(Ombrelo)]"), 22);
    EXPECT_EQ(lstrlen(nullptr), 0);

    // Filled completely, so the copy must write its own terminator to end the text at abc.
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    // A null source acts as an empty string.
    lstrcpy(buffer, nullptr);
    EXPECT_STREQ(buffer, "");

    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    // In plain byte order B comes before a; the signs expected for that pair hold only when case
    // is folded.
    const Case cases[] = {
        { "ombrelo.exe", "OMBRELO.EXE", 0 },
        { "a", "B", -1 },
        { "B", "a", 1 },
        { "abc", "ab", 1 },
        { "", "", 0 },
        { nullptr, "", 0 },
    };
    for (const auto& c : cases) {
        const int result = lstrcmpi(c.left, c.right);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << (c.left ? c.left : "NULL") << " vs " << c.right;
    }
}

} // namespace
