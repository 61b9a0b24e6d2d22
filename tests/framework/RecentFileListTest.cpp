#include "RecentFileList.h"

#include <gtest/gtest.h>

using platform::framework::abbreviatePath;
using platform::framework::RecentFileList;

namespace {

TEST(RecentFileList, NewestFirstWithoutCaseDuplicatesAndCapped)
{
    RecentFileList list(4);
    list.add("C:\\A.OMB");
    list.add("C:\\B.OMB");
    list.add("c:\\a.omb"); // same file in another case moves to the top
    EXPECT_EQ(list.entries(), (std::vector<std::string> { "c:\\a.omb", "C:\\B.OMB" }));

    list.add("C:\\C.OMB");
    list.add("C:\\D.OMB");
    list.add("C:\\E.OMB");
    EXPECT_EQ(list.entries(), (std::vector<std::string> { "C:\\E.OMB", "C:\\D.OMB", "C:\\C.OMB", "c:\\a.omb" }));

    list.remove(1);
    EXPECT_EQ(list.entries(), (std::vector<std::string> { "C:\\E.OMB", "C:\\C.OMB", "c:\\a.omb" }));
    list.remove(7); // out of range: nothing happens
    EXPECT_EQ(list.entries().size(), 3u);
}

TEST(RecentFileList, AssignSkipsEmptySlots)
{
    RecentFileList list(4);
    list.assign({ "", "C:\\X.OMB", "", "C:\\Y.OMB", "C:\\Z.OMB" });
    EXPECT_EQ(list.entries(), (std::vector<std::string> { "C:\\X.OMB", "C:\\Y.OMB", "C:\\Z.OMB" }));
}

TEST(RecentFileList, AssignKeepsTheFirstOfPathsThatDifferOnlyInCase)
{
    RecentFileList list(4);
    list.assign({ "c:\\a.omb", "C:\\B.OMB", "C:\\A.OMB", "C:\\C.OMB" });
    EXPECT_EQ(list.entries(), (std::vector<std::string> { "c:\\a.omb", "C:\\B.OMB", "C:\\C.OMB" }));
}

TEST(RecentFileList, MenuTextIsNumberedAndShortened)
{
    RecentFileList list(4);
    list.add("C:\\SHORT.OMB");
    list.add("C:\\MUSIC\\COLLECTION\\OLD\\SOUNDS\\LIST.OMB");
    // The whole path has 39 characters. Keeping COLLECTION would still take 37, so the tail starts
    // at OLD and the path takes 26.
    EXPECT_EQ(list.menuText(0, 30), "&1 C:\\...\\OLD\\SOUNDS\\LIST.OMB");
    EXPECT_EQ(list.menuText(1, 30), "&2 C:\\SHORT.OMB");
    list.add("C:\\R&B.OMB");
    // A single ampersand would mark a menu shortcut, so one that belongs to the name is doubled.
    EXPECT_EQ(list.menuText(0, 30), "&1 C:\\R&&B.OMB");
}

struct AbbreviateCase {
    const char* path;
    std::size_t maxLength;
    const char* expected;
};

void PrintTo(const AbbreviateCase& c, std::ostream* os)
{
    *os << c.path << " in " << c.maxLength;
}

class Abbreviate : public testing::TestWithParam<AbbreviateCase> {};

TEST_P(Abbreviate, KeepsRootAndTrailingComponents)
{
    EXPECT_EQ(abbreviatePath(GetParam().path, GetParam().maxLength), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, Abbreviate,
    testing::Values(AbbreviateCase { "c:\\sounds\\list.omb", 30, "c:\\sounds\\list.omb" }, // fits
        AbbreviateCase { "c:\\windows\\media\\sounds\\list.omb", 22, "c:\\...\\sounds\\list.omb" },
        AbbreviateCase { "c:\\windows\\media\\sounds\\list.omb", 21, "c:\\...\\list.omb" },
        AbbreviateCase { "c:\\windows\\media\\sounds\\averyveryverylongname.omb", 20, "averyveryverylongname.omb" },
        AbbreviateCase { "\\windows\\media\\sounds\\list.omb", 20, "\\...\\sounds\\list.omb" }));

} // namespace
