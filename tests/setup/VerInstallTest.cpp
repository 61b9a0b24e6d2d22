// DoVerInstall and InstallFiles against stand-in version services: the
// arguments of every call, which explanation each refusal gets, forced
// retries, the temporary copy, and what Skip File and Exit stop.
#include "FakeDde.h"
#include "FakeVersion.h"
#include "InstallFiles.h"
#include "SetupFixture.h"

#include "resource.h"

#include "version/ver.h"

#include <fstream>

namespace fs = std::filesystem;
using setup_testing::fakeVersion;
using setup_testing::FindAnswer;
using setup_testing::InstallAnswer;

namespace {

class VerInstallTest : public SetupTest {};

// The shared file's refusal explained, Skip File, then the application
// files as usual.
struct RowCase {
    // What the fake install call returns: one or more VIF_ bits.
    DWORD dwResult;
    UINT nIDError;
    // Whether the error page offers to copy the file anyway.
    bool bCanForce;
};

const RowCase kRows[] = {
    { VIF_MISMATCH, IDS_VIF_MISMATCH, true },
    { VIF_SRCOLD, IDS_VIF_SRCOLD, true },
    { VIF_DIFFLANG, IDS_VIF_DIFFLANG, true },
    { VIF_DIFFCODEPG, IDS_VIF_DIFFCODEPG, true },
    { VIF_DIFFTYPE, IDS_VIF_DIFFTYPE, true },
    { VIF_WRITEPROT, IDS_VIF_WRITEPROT, false },
    { VIF_FILEINUSE, IDS_VIF_FILEINUSE, false },
    { VIF_OUTOFSPACE, IDS_VIF_OUTOFSPACE, false },
    { VIF_ACCESSVIOLATION, IDS_VIF_ACCESSVIOLATION, false },
    { VIF_SHARINGVIOLATION, IDS_VIF_SHARINGVIOLATION, false },
    { VIF_CANNOTCREATE, IDS_VIF_CANNOTCREATE, false },
    { VIF_CANNOTDELETE, IDS_VIF_CANNOTDELETE, false },
    { VIF_CANNOTRENAME, IDS_VIF_CANNOTRENAME, false },
    { VIF_OUTOFMEMORY, IDS_VIF_OUTOFMEMORY, false },
    { VIF_CANNOTREADSRC, IDS_VIF_CANNOTREADSRC, false },
    { VIF_CANNOTREADDST, IDS_VIF_CANNOTREADDST, false },
    { VIF_BUFFTOOSMALL, IDS_VIF_BUFFTOOSMALL, false },
    // Several bits: the first row that matches explains.
    { VIF_SRCOLD | VIF_DIFFLANG, IDS_VIF_SRCOLD, true },
    { VIF_BUFFTOOSMALL | VIF_FILEINUSE | VIF_WRITEPROT, IDS_VIF_WRITEPROT, false },
    { VIF_DIFFTYPE | VIF_OUTOFSPACE | VIF_TEMPFILE, IDS_VIF_DIFFTYPE, true },
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter;
// without it a failing row would show as raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << "result " << c.dwResult;
}

class RefusedSharedFile : public SetupTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RefusedSharedFile, IsExplainedByItsFirstBitAndSkippedOnRequest)
{
    const RowCase& c = GetParam();
    fakeVersion().installs = { { c.dwResult, "" } };
    answerPagesUpToInstall();
    expectInstallError(c.nIDError, "ctl3dv2.dll", c.bCanForce, IDOK);
    expectSuccess();

    runSetup();

    // One attempt each: the shared file, then both application files.
    ASSERT_EQ(fakeVersion().installCalls.size(), 3u);
    EXPECT_EQ(fakeVersion().installCalls[1].destFileName, "ombrelo.exe");
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedSharedFile, ::testing::ValuesIn(kRows));

TEST_F(VerInstallTest, FreshMachineInstallsEveryFileWithoutAQuestion)
{
    fakeVersion().finds = { FindAnswer { 0, "", "C:\\SYSTEM" }, FindAnswer { 0, "", "C:\\ELSEWHERE" },
        FindAnswer { 0, "", "C:\\ELSEWHERE" } };
    answerPagesUpToInstall();
    expectSuccess();

    runSetup();

    const auto& finds = fakeVersion().findCalls;
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(finds[0].flags, VFFF_ISSHAREDFILE);
    EXPECT_EQ(finds[0].fileName, "ctl3dv2.dll");
    // The install directory stands for the Windows directory too.
    EXPECT_EQ(finds[0].winDir, "c:\\ombrelo");
    EXPECT_EQ(finds[0].appDir, "c:\\ombrelo");
    EXPECT_EQ(finds[0].curDirLen, 260u);
    EXPECT_EQ(finds[0].destDirLen, 260u);
    EXPECT_EQ(finds[1].flags, 0u);
    EXPECT_EQ(finds[1].fileName, "ombrelo.exe");
    EXPECT_EQ(finds[2].fileName, "ombrelo.hlp");

    const auto& installs = fakeVersion().installCalls;
    ASSERT_EQ(installs.size(), 3u);
    EXPECT_EQ(installs[0].flags, VIFF_DONTDELETEOLD);
    EXPECT_EQ(installs[0].srcFileName, "ctl3dv2.dll");
    EXPECT_EQ(installs[0].destFileName, "ctl3dv2.dll");
    EXPECT_EQ(installs[0].srcDir, "C:\\disk");
    EXPECT_EQ(installs[0].destDir, "C:\\SYSTEM");
    EXPECT_EQ(installs[0].curDir, "");
    EXPECT_EQ(installs[0].tmpFileLen, 260u);
    // An application file goes into the install directory, whatever was
    // recommended.
    EXPECT_EQ(installs[1].destDir, "c:\\ombrelo");
    EXPECT_EQ(installs[2].destDir, "c:\\ombrelo");
    EXPECT_EQ(installs[2].srcFileName, "ombrelo.hlp");
}

TEST_F(VerInstallTest, FileInUseCannotBeForcedAndExitStops)
{
    fakeVersion().finds = { FindAnswer { VFF_FILEINUSE, "C:\\SYSTEM", "C:\\SYSTEM" } };
    fakeVersion().installs = { { VIF_FILEINUSE | VIF_CANNOTDELETE, "" } };
    answerPagesUpToInstall();
    expectInstallError(IDS_VIF_FILEINUSE, "ctl3dv2.dll", false, IDCANCEL);
    expectIncomplete();

    runSetup();

    EXPECT_EQ(fakeVersion().installCalls.size(), 1u);
    EXPECT_EQ(fakeVersion().installCalls[0].curDir, "C:\\SYSTEM");
}

TEST_F(VerInstallTest, ForcedRetryThatFailsAgainAsksAgain)
{
    fs::create_directories(home() / "SYSTEM");
    std::ofstream(home() / "SYSTEM" / "VER1.TMP") << "temporary copy";
    fakeVersion().installs = {
        { VIF_SRCOLD | VIF_TEMPFILE, "VER1.TMP" },
        { VIF_DIFFTYPE | VIF_TEMPFILE, "" },
        { VIF_WRITEPROT | VIF_TEMPFILE, "" },
    };
    answerPagesUpToInstall();
    expectInstallError(IDS_VIF_SRCOLD, "ctl3dv2.dll", true, IDC_COPY_ANYWAY);
    expectInstallError(IDS_VIF_DIFFTYPE, "ctl3dv2.dll", true, IDC_COPY_ANYWAY);
    expectInstallError(IDS_VIF_WRITEPROT, "ctl3dv2.dll", false, IDOK);
    expectSuccess();

    runSetup("-d");

    const auto& installs = fakeVersion().installCalls;
    ASSERT_EQ(installs.size(), 5u);
    // The retries install the temporary copy, from where it lies, with force;
    // the length the first call lowered is passed on.
    for (int i : { 1, 2 }) {
        EXPECT_EQ(installs[i].flags, VIFF_FORCEINSTALL | VIFF_DONTDELETEOLD);
        EXPECT_EQ(installs[i].srcFileName, "VER1.TMP");
        EXPECT_EQ(installs[i].destFileName, "ctl3dv2.dll");
        EXPECT_EQ(installs[i].srcDir, "C:\\SYSTEM");
        EXPECT_EQ(installs[i].destDir, "C:\\SYSTEM");
        EXPECT_EQ(installs[i].tmpFileBefore, "VER1.TMP");
        EXPECT_EQ(installs[i].tmpFileLen, 9u);
    }
    // The next file starts afresh, with what the buffer still holds.
    EXPECT_EQ(installs[3].flags, VIFF_DONTDELETEOLD);
    EXPECT_EQ(installs[3].srcFileName, "ombrelo.exe");
    EXPECT_EQ(installs[3].tmpFileBefore, "VER1.TMP");
    EXPECT_EQ(installs[3].tmpFileLen, 260u);
    EXPECT_FALSE(fs::exists(home() / "SYSTEM" / "VER1.TMP"));

    const std::string report = readFile(home() / "setup.err");
    const std::string firstFile = "DoVerInstall: source=[C:\\disk], fname=[ctl3dv2.dll], dest=[c:\\ombrelo] [1].\r\n"
                                  "DoVerInstall: FindFile result = 0\r\n"
                                  "DoVerInstall-1: exDir=[], recomDestDir=[C:\\SYSTEM].\r\n"
                                  "DoVerInstall-2: lpszSrcFile=[ctl3dv2.dll], lpszDstFile=[ctl3dv2.dll]\r\n"
                                  "                szDstDir=[C:\\SYSTEM], szCurDir=[]\r\n"
                                  "                szTmpFile=[].\r\n"
                                  "DoVerInstall: Install result = 5\r\n"
                                  "DoVerInstall-2: lpszSrcFile=[VER1.TMP], lpszDstFile=[ctl3dv2.dll]\r\n"
                                  "                szDstDir=[C:\\SYSTEM], szCurDir=[]\r\n"
                                  "                szTmpFile=[VER1.TMP].\r\n"
                                  "DoVerInstall: Install result = 33\r\n"
                                  "DoVerInstall-2: lpszSrcFile=[VER1.TMP], lpszDstFile=[ctl3dv2.dll]\r\n"
                                  "                szDstDir=[C:\\SYSTEM], szCurDir=[]\r\n"
                                  "                szTmpFile=[VER1.TMP].\r\n"
                                  "DoVerInstall: Install result = 65\r\n"
                                  "InstallFiles: Installing 2 application files.\r\n";
    EXPECT_NE(report.find(firstFile), std::string::npos) << report;
}

TEST_F(VerInstallTest, SkippedApplicationFileStopsTheInstallation)
{
    fakeVersion().installs = { { 0, "" }, { VIF_SRCOLD, "" } };
    answerPagesUpToInstall();
    expectInstallError(IDS_VIF_SRCOLD, "ombrelo.exe", true, IDOK);
    expectIncomplete();

    runSetup();

    // The help file is never attempted, and no group is made.
    EXPECT_EQ(fakeVersion().installCalls.size(), 2u);
    EXPECT_TRUE(setup_testing::fakeDde().log.empty());
}

struct TempCase {
    const char* name;
    const char* destDir;
    const char* tmpDir; // where the copy lies, below the home
};

void PrintTo(const TempCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemporaryCopy : public SetupTest, public ::testing::WithParamInterface<TempCase> {};

TEST_P(TemporaryCopy, IsDeletedWhenTheLastResultFlagsIt)
{
    const TempCase& c = GetParam();
    fs::create_directories(home() / c.tmpDir);
    std::ofstream(home() / c.tmpDir / "VER2.TMP") << "temporary copy";
    fakeVersion().finds = { FindAnswer { 0, "", c.destDir } };
    // Only bits that do not count as a refusal: the file is installed.
    fakeVersion().installs = { { VIF_TEMPFILE | VIF_CANNOTDELETECUR, "VER2.TMP" } };
    answerPagesUpToInstall();
    expectSuccess();

    runSetup();

    EXPECT_FALSE(fs::exists(home() / c.tmpDir / "VER2.TMP"));
}

INSTANTIATE_TEST_SUITE_P(Directories, TemporaryCopy,
    ::testing::Values(TempCase { "Plain", "C:\\SYSTEM", "SYSTEM" }, TempCase { "RootWithBackslash", "C:\\", "." },
        TempCase { "TrailingForwardSlash", "C:\\SYSTEM/", "SYSTEM" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
