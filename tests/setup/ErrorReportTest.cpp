// The setup report: made only for "-d" in either case, its exact entries,
// and a report that cannot be made or written never stops the installation.
#include "ErrorReport.h"
#include "SetupFixture.h"

#include "PrivateMounts.h"
#include "resource.h"

#include "dos/dos.h"
#include "kernel/profile.h"

#include <cctype>
#include <csignal>
#include <sys/resource.h>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Asked for at run time because the report names the shared file's destination as the system
// directory, and a path fixed in the test would tie it to one setup.
std::string systemDirectoryDosPath()
{
    char szSystem[260];
    EXPECT_GT(GetSystemDirectory(szSystem, sizeof szSystem), 0u);
    return szSystem;
}

// The entries of one file installed at the first attempt with nothing in
// the way; what the buffers hold carries over from the file before.
std::string fileEntries(
    const std::string& name, bool bShared, const std::string& destination, const std::string& tmpFile = "")
{
    return "DoVerInstall: source=[C:\\disk], fname=[" + name + "], dest=[c:\\ombrelo] [" + (bShared ? "1" : "0")
        + "].\r\n"
          "DoVerInstall: FindFile result = 0\r\n"
          "DoVerInstall-1: exDir=[], recomDestDir=["
        + destination + "].\r\n" + "DoVerInstall-2: lpszSrcFile=[" + name + "], lpszDstFile=[" + name + "]\r\n"
        + "                szDstDir=[" + destination + "], szCurDir=[]\r\n" + "                szTmpFile=[" + tmpFile
        + "].\r\n" + "DoVerInstall: Install result = 0\r\n";
}

class ReportSwitch : public SetupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReportSwitch, HoldsEveryStepOfTheInstallation)
{
    answerPagesUpToInstall();
    expectSuccess();

    runSetup(GetParam());

    const std::string system = systemDirectoryDosPath();
    // The whole file is compared, so an extra, missing or reordered entry fails. The directory is
    // made first, then the one shared file is installed, then the two application files.
    EXPECT_EQ(readFile(home() / "setup.err"),
        "MakeDirectory received \"c:\\ombrelo\"\r\n"
        "MakeDirectory: looking for \"c:\\ombrelo\"\r\n"
        "MakeDirectory: making \"c:\".\r\n"
        "MakeDirectory: making \"c:\\ombrelo\".\r\n"
        "MakeDirectory: checking \"c:\\ombrelo\"\r\n"
        "MakeDirectory: \"c:\\ombrelo\" now exists.\r\n"
        "InstallFiles: Installing 1 shared files.\r\n"
            + fileEntries("ctl3dv2.dll", true, system) + "InstallFiles: Installing 2 application files.\r\n"
            + fileEntries("ombrelo.exe", false, "c:\\ombrelo") + fileEntries("ombrelo.hlp", false, "c:\\ombrelo"));
}

INSTANTIATE_TEST_SUITE_P(Switches, ReportSwitch, ::testing::Values("-d", "-D"),
    [](const auto& row) { return std::string(row.param[1] == 'd' ? "Small" : "Capital"); });

class NoReport : public SetupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoReport, IsMadeForAnyOtherCommandLine)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // setup runs.
    std::ofstream(home() / "setup.err") << "an earlier report";
    // Cancelling the first page is enough: with "-d" the report is already open when that page
    // comes, so a wrongly accepted command line would already have replaced the old text.
    answerWelcome(IDCANCEL);
    expectIncomplete();

    runSetup(GetParam());

    EXPECT_EQ(readFile(home() / "setup.err"), "an earlier report");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, NoReport, ::testing::Values("", "/d", "-dx", "-d x", "d"), [](const auto& row) {
    std::string name;
    for (const char* pch = row.param; *pch != '\0'; ++pch)
        name += std::isalnum(static_cast<unsigned char>(*pch)) ? *pch : '_';
    return name.empty() ? std::string("Empty") : "Line_" + name;
});

TEST_F(SetupTest, EarlierReportIsReplaced)
{
    std::ofstream(home() / "setup.err") << "an earlier report, longer than this one";
    answerWelcome(IDOK);
    answerDirectory(IDCANCEL);
    expectIncomplete();

    runSetup("-d");

    // The run stops at the directory page, before the first entry is due, so a replaced report is
    // empty. Appending, or overwriting without truncating, would leave old text here.
    EXPECT_EQ(readFile(home() / "setup.err"), "");
}

TEST_F(SetupTest, ReportThatCannotBeMadeIsSaidOnceAndTheInstallationRuns)
{
    // A directory of the same name makes opening the report for writing fail, whatever rights the
    // test runs with.
    fs::create_directory(home() / "setup.err");
    expectMessage("Unable to open error report file.");
    answerPagesUpToInstall();
    expectSuccess();

    runSetup("-d");

    EXPECT_TRUE(fs::is_directory(home() / "setup.err"));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.hlp"));
}

TEST_F(SetupTest, ReportNamePlantedByAnotherUserIsNotWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user here";
    // The current directory is one others may write, without the sticky bit.
    const fs::path shared = home() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    std::ofstream(home() / "mine.txt") << "my data\n";
    fs::create_symlink(home() / "mine.txt", shared / "setup.err");
    ASSERT_EQ(::lchown((shared / "setup.err").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::_chdir("C:\\shared"), 0);
    expectMessage("Unable to open error report file.");
    answerPagesUpToInstall();
    expectSuccess();

    runSetup("-d");

    EXPECT_EQ(readFile(home() / "mine.txt"), "my data\n");
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.hlp"));
}

TEST_F(SetupTest, ReportThatCannotBeWrittenDoesNotStopTheInstallation)
{
    // Files may not grow beyond 1 KiB: the payload fits, the report does not.
    struct rlimit previous;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const struct rlimit small = { 1024, previous.rlim_max };
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    answerPagesUpToInstall();
    expectSuccess();

    runSetup("-d");

    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
    EXPECT_FALSE(theErrorReport.m_bOpen);
    EXPECT_LE(fs::file_size(home() / "setup.err"), 1024u);
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.hlp"));
}

TEST_F(SetupTest, ReportWhoseDiskFillsUpAfterItWasOpenedDoesNotStopTheInstallation)
{
    // The report is made in the current directory, on a disk of its own.
    fs::create_directories(home() / "report");
    if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk((home() / "report").string(), 64 * 1024))
        GTEST_SKIP() << "this system lets the test mount no tmpfs";
    ASSERT_EQ(::_chdir("C:\\report"), 0);
    bool filled = false;
    m_user.expectDialog(IDD_WELCOME)
        .run([&](HWND) {
            filled
                = fs::exists(home() / "report" / "setup.err") && testsupport::fillDisk((home() / "report").string(), 1);
        })
        .click(IDOK);
    answerDirectory(IDOK);
    answerSharedFile(IDOK);
    answerConfirm(IDOK);
    expectSuccess();

    runSetup("-d");

    EXPECT_TRUE(filled) << "the report was not open when the first page came";
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.hlp"), readFile(home() / "disk" / "ombrelo.hlp"));
    EXPECT_EQ(readFile(systemDirectory() / "ctl3dv2.dll"), readFile(home() / "disk" / "ctl3dv2.dll"));
    // Nothing of the report found room.
    EXPECT_EQ(fs::file_size(home() / "report" / "setup.err"), 0u);
}

TEST_F(SetupTest, EntryLongerThanTheFormattingBufferIsWrittenWhole)
{
    theErrorReport.Open("long.err");
    ASSERT_TRUE(theErrorReport.m_bOpen);
    const std::string path(600, 'p');
    // The 600-character path alone makes the entry long, and the short arguments after it show
    // that nothing behind the path is cut off. The "\n" reaches the file as "\r\n".
    theErrorReport.Printf("DoVerInstall: source=[%s], fname=[%s], dest=[%s] [%d].\n", path.c_str(), "x", "y", 1);
    theErrorReport.Close();

    EXPECT_EQ(readFile(home() / "long.err"), "DoVerInstall: source=[" + path + "], fname=[x], dest=[y] [1].\r\n");
}

TEST_F(SetupTest, ClosedReportWritesNothing)
{
    // Covers both closed states: before Open the call must not open anything, and after Close it
    // must leave the finished file empty.
    theErrorReport.Printf("MakeDirectory received \"%s\"\n", "c:\\x");
    EXPECT_FALSE(theErrorReport.m_bOpen);
    theErrorReport.Open("late.err");
    theErrorReport.Close();
    theErrorReport.Printf("after the end\n");
    EXPECT_EQ(readFile(home() / "late.err"), "");
}

} // namespace
