// MakeDirectory: level by level from the top, backslashes only, the result
// decided by the existence tests alone, every step in the report.
#include "ErrorReport.h"
#include "MakeDirectory.h"
#include "SetupFixture.h"

#include "dos/dos.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

enum class Before { Nothing, Directory, File };

struct MakeCase {
    const char* name;
    Before before;          // what lies at home/ombrelo beforehand
    const char* currentDir; // made current on drive C: first
    const char* path;
    BOOL bResult;
    const char* made; // what exists afterwards, below the home
    std::vector<std::string> report;
};

const MakeCase kMakeCases[] = {
    { "ExistingDirectory", Before::Directory, "C:\\", "c:\\ombrelo", TRUE, "ombrelo",
        { "MakeDirectory received \"c:\\ombrelo\"", "MakeDirectory: looking for \"c:\\ombrelo\"",
            "MakeDirectory: \"c:\\ombrelo\" already exists." } },
    { "ExistingFile", Before::File, "C:\\", "c:\\ombrelo", TRUE, "ombrelo",
        { "MakeDirectory received \"c:\\ombrelo\"", "MakeDirectory: looking for \"c:\\ombrelo\"",
            "MakeDirectory: \"c:\\ombrelo\" already exists." } },
    { "ThreeLevels", Before::Nothing, "C:\\", "c:\\ombrelo\\data\\sounds", TRUE, "ombrelo/data/sounds",
        { "MakeDirectory received \"c:\\ombrelo\\data\\sounds\"",
            "MakeDirectory: looking for \"c:\\ombrelo\\data\\sounds\"", "MakeDirectory: making \"c:\".",
            "MakeDirectory: making \"c:\\ombrelo\".", "MakeDirectory: making \"c:\\ombrelo\\data\".",
            "MakeDirectory: making \"c:\\ombrelo\\data\\sounds\".",
            "MakeDirectory: checking \"c:\\ombrelo\\data\\sounds\"",
            "MakeDirectory: \"c:\\ombrelo\\data\\sounds\" now exists." } },
    { "RootedOnTheCurrentDrive", Before::Nothing, "C:\\work", "\\ombrelo\\data", TRUE, "ombrelo/data",
        { "MakeDirectory received \"\\ombrelo\\data\"", "MakeDirectory: looking for \"\\ombrelo\\data\"",
            "MakeDirectory: making \"\".", "MakeDirectory: making \"\\ombrelo\".",
            "MakeDirectory: making \"\\ombrelo\\data\".", "MakeDirectory: checking \"\\ombrelo\\data\"",
            "MakeDirectory: \"\\ombrelo\\data\" now exists." } },
    { "RelativeToTheCurrentDirectory", Before::Nothing, "C:\\work", "ombrelo\\data", TRUE, "work/ombrelo/data",
        { "MakeDirectory received \"ombrelo\\data\"", "MakeDirectory: looking for \"ombrelo\\data\"",
            "MakeDirectory: making \"ombrelo\".", "MakeDirectory: making \"ombrelo\\data\".",
            "MakeDirectory: checking \"ombrelo\\data\"", "MakeDirectory: \"ombrelo\\data\" now exists." } },
    { "TrailingBackslash", Before::Nothing, "C:\\", "c:\\ombrelo\\", TRUE, "ombrelo",
        { "MakeDirectory received \"c:\\ombrelo\\\"", "MakeDirectory: looking for \"c:\\ombrelo\\\"",
            "MakeDirectory: making \"c:\".", "MakeDirectory: making \"c:\\ombrelo\".",
            "MakeDirectory: making \"c:\\ombrelo\\\".", "MakeDirectory: checking \"c:\\ombrelo\\\"",
            "MakeDirectory: \"c:\\ombrelo\\\" now exists." } },
    { "ForwardSlashesSplitNothing", Before::Nothing, "C:\\", "c:/ombrelo/data", FALSE, nullptr,
        { "MakeDirectory received \"c:/ombrelo/data\"", "MakeDirectory: looking for \"c:/ombrelo/data\"",
            "MakeDirectory: making \"c:/ombrelo/data\".", "MakeDirectory: checking \"c:/ombrelo/data\"",
            "MakeDirectory: something went wrong." } },
};

// GoogleTest finds this by its name and argument types and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const MakeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The report's entries; the last one has no line end of its own.
std::string reportOf(const std::vector<std::string>& entries)
{
    std::string text;
    // The failure entry is recognized by its text, so an entry meant to match it must keep exactly
    // this wording.
    for (const std::string& entry : entries)
        text += entry + (entry == "MakeDirectory: something went wrong." ? "" : "\r\n");
    return text;
}

class MakeDirectoryCase : public SetupTest, public ::testing::WithParamInterface<MakeCase> {
protected:
    void prepare(const MakeCase& c)
    {
        // What an earlier case of the same program made is gone.
        fs::remove_all(home() / "ombrelo");
        fs::remove_all(home() / "work");
        if (c.before == Before::Directory)
            fs::create_directory(home() / "ombrelo");
        if (c.before == Before::File)
            std::ofstream(home() / "ombrelo") << "a file";
        fs::create_directories(home() / "work");
        ASSERT_EQ(_chdir(c.currentDir), 0);
    }

    void checkMade(const MakeCase& c)
    {
        if (c.made != nullptr) {
            EXPECT_TRUE(fs::exists(home() / c.made)) << c.made;
        }
        // MakeDirectory reports success for an existing file, so this makes sure that the file was
        // not replaced by a directory.
        if (c.before == Before::File) {
            EXPECT_TRUE(fs::is_regular_file(home() / "ombrelo"));
        }
        // The failing case starts with nothing there, so even a first level left behind would
        // show.
        if (c.bResult == FALSE) {
            EXPECT_FALSE(fs::exists(home() / "ombrelo"));
        }
    }
};

TEST_P(MakeDirectoryCase, MakesTheLevelsAndReportsEachStep)
{
    const MakeCase& c = GetParam();
    prepare(c);
    // The path is absolute because prepare() may have made C:\work current, while the report is
    // read back from the home directory.
    theErrorReport.Open("C:\\make.err");
    ASSERT_TRUE(theErrorReport.m_bOpen);

    EXPECT_EQ(MakeDirectory(c.path), c.bResult);
    // Closed before the file is read, so that the comparison sees the finished report.
    theErrorReport.Close();

    checkMade(c);
    EXPECT_EQ(readFile(home() / "make.err"), reportOf(c.report));
}

// The same cases without a report: neither the result nor the directories made may depend on
// whether it is open.
TEST_P(MakeDirectoryCase, DoesTheSameWithTheReportClosed)
{
    const MakeCase& c = GetParam();
    prepare(c);

    EXPECT_EQ(MakeDirectory(c.path), c.bResult);

    checkMade(c);
}

INSTANTIATE_TEST_SUITE_P(Paths, MakeDirectoryCase, ::testing::ValuesIn(kMakeCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SetupTest, MakeDirectoryLeavesTheCallersPathAlone)
{
    // A writable array, so a MakeDirectory that cut the path in place would show up in the
    // comparison; writing to a string literal would be undefined instead.
    char szPath[] = "c:\\ombrelo\\data";
    EXPECT_TRUE(MakeDirectory(szPath));
    EXPECT_STREQ(szPath, "c:\\ombrelo\\data");
}

} // namespace
