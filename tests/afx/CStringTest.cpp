#include "afx/CString.h"
#include "afx/CStringArray.h"
#include "kernel/instance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const StringResource strings[] = {
    { 57344, "Ombrelo" },
    { 61210, "KSError: Play list exceeded maximum size of %1. List truncated." },
    { 61714, "Please enter an integer between %1 and %2." },
    { 100, "100% sure" },
};

class CStringTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::kernel::registerStringTable(platform::kernel::programInstance(), strings));
    }
};

TEST_F(CStringTest, BuildsAppendsAndCompares)
{
    CString text("C:\\SOUNDS");
    text += '\\';
    text += "DING.WAV";
    text += CString("\r\n");
    EXPECT_EQ(text, "C:\\SOUNDS\\DING.WAV\r\n");
    EXPECT_EQ(text.GetLength(), 20);
    EXPECT_STREQ(static_cast<const char*>(text), "C:\\SOUNDS\\DING.WAV\r\n");

    EXPECT_EQ(CString("a") + "b" + 'c', "abc");
    EXPECT_EQ("x" + CString("y"), "xy");
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE(CString("abc") != "ABC");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString("abcdef", 3), "abc");

    CString self("ab");
    self += self;
    EXPECT_EQ(self, "abab");
    self = static_cast<const char*>(self) + 2; // a text inside the string itself
    EXPECT_EQ(self, "ab");
}

TEST_F(CStringTest, EmptyAndAccess)
{
    CString text("xyz");
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text.GetAt(0), 'x');
    EXPECT_EQ(text[2], 'z');
    text.SetAt(1, 'Y');
    EXPECT_EQ(text, "xYz");
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(static_cast<const char*>(text), "");
}

TEST_F(CStringTest, ExtractsWithCountsClampedToTheString)
{
    const CString path("C:\\DIR\\SUB");
    struct Case {
        CString got;
        const char* want;
    };
    const Case cases[] = {
        { path.Left(2), "C:" },
        { path.Left(0), "" },
        { path.Left(-1), "" },
        { path.Left(99), "C:\\DIR\\SUB" },
        { path.Mid(3), "DIR\\SUB" },
        { path.Mid(3, 3), "DIR" },
        { path.Mid(8, 99), "UB" },
        { path.Mid(99), "" },
        { path.Mid(-5, 2), "C:" },
        { path.Right(3), "SUB" },
        { path.Right(99), "C:\\DIR\\SUB" },
        { path.Right(0), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_F(CStringTest, FindsForwardAndBackward)
{
    const CString path("C:\\DIR\\SUB\\A.WAV");
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.ReverseFind('\\'), 10);
    EXPECT_EQ(path.Find("SUB"), 7);
    EXPECT_EQ(path.Find('?'), -1);
    EXPECT_EQ(path.ReverseFind('?'), -1);
    EXPECT_EQ(path.Find("sub"), -1);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST_F(CStringTest, CaseChangesFollowUnicode)
{
    CString text("Cafe\xC3\xA9 -d \xE6\x9B\xB2");
    text.MakeUpper();
    EXPECT_EQ(text, "CAFE\xC3\x89 -D \xE6\x9B\xB2");
    // A byte that is not UTF-8 is a Windows-1252 letter, and stays one.
    CString latin1("caf\xE9");
    latin1.MakeUpper();
    EXPECT_EQ(latin1, "CAF\xC9");
    EXPECT_EQ(CString("-D").CompareNoCase("-d"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_LT(CString("ABC").Compare("abc"), 0);
}

TEST_F(CStringTest, BufferReadIntoAndReleasedAtFirstNul)
{
    // As a loader reads a file of L bytes into a buffer of L + 1.
    CString text;
    char* buffer = text.GetBuffer(6);
    std::memcpy(buffer, "ab\0cde", 6);
    buffer[6] = '\0';
    text.ReleaseBuffer(-1);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(text.GetLength(), 2);

    // Without any NUL written, the length stops at the end of the buffer.
    CString full("old");
    buffer = full.GetBuffer(4);
    std::memset(buffer, 'x', 5);
    full.ReleaseBuffer();
    EXPECT_EQ(full.GetLength(), 5);

    CString kept("keep");
    buffer = kept.GetBuffer(2); // never shorter than the text
    EXPECT_STREQ(buffer, "keep");
    kept.ReleaseBuffer(3);
    EXPECT_EQ(kept, "kee");
}

TEST_F(CStringTest, LoadsFromTheProgramStringTable)
{
    CString text;
    EXPECT_TRUE(text.LoadString(57344));
    EXPECT_EQ(text, "Ombrelo");
    EXPECT_FALSE(text.LoadString(1));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(CStringTest, FormatsPlaceholders)
{
    CString text;
    AfxFormatString1(text, 61210, "32767");
    EXPECT_EQ(text, "KSError: Play list exceeded maximum size of 32767. List truncated.");
    AfxFormatString2(text, 61714, "1", "60");
    EXPECT_EQ(text, "Please enter an integer between 1 and 60.");
    // A placeholder in the inserted text is not replaced again.
    AfxFormatString2(text, 61714, "%2", "x");
    EXPECT_EQ(text, "Please enter an integer between %2 and x.");
    AfxFormatString1(text, 100, "x");
    EXPECT_EQ(text, "100% sure");
}

TEST(CStringArray, GrowsCutsAndIndexes)
{
    CStringArray files;
    EXPECT_EQ(files.GetSize(), 0);
    EXPECT_EQ(files.Add("ombrelo.exe"), 0);
    EXPECT_EQ(files.Add("ombrelo.hlp"), 1);
    EXPECT_EQ(files[1], "ombrelo.hlp");
    EXPECT_EQ(files.GetAt(0), "ombrelo.exe");
    files[0] = "ctl3dv2.dll";
    EXPECT_EQ(files.GetAt(0), "ctl3dv2.dll");

    files.SetSize(4);
    EXPECT_EQ(files.GetSize(), 4);
    EXPECT_TRUE(files[3].IsEmpty());
    files.SetSize(1);
    EXPECT_EQ(files.GetUpperBound(), 0);

    for (int i = 0; i < 100; ++i)
        files.Add(files[0]); // an element of the growing array itself
    EXPECT_EQ(files[100], "ctl3dv2.dll");

    files.RemoveAll();
    EXPECT_EQ(files.GetSize(), 0);
}

} // namespace

TEST(CStringLoad, ResourceInstanceChoosesWhereItLoads)
{
    using namespace platform::kernel;
    const HINSTANCE library = createLibraryInstance("/lib/res.so");
    const StringResource table[] = { { 9, "from library" } };
    ASSERT_TRUE(registerStringTable(library, table));
    EXPECT_EQ(resourceInstance(), programInstance());
    CString text;
    EXPECT_FALSE(text.LoadString(9));
    setResourceInstance(library);
    EXPECT_TRUE(text.LoadString(9));
    EXPECT_EQ(text, "from library");
    setResourceInstance(programInstance());
    freeLibraryInstance(library);
}
