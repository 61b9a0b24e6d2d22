// Installing over existing copies with the platform's version services: a
// newer copy already there is kept unless the user forces the new one, and
// the temporary copy of a refused file never stays behind.
#include "FakeDde.h"
#include "InstallFiles.h"
#include "SetupFixture.h"

#include "resource.h"

#include "dos/DosPath.h"
#include "kernel/instance.h"

namespace fs = std::filesystem;

namespace {

struct OlderSourceCase {
    const char* name;
    int nAnswer;     // on the install-error dialog
    bool bInstalled; // the disk's copy replaced the newer one
    bool bSucceeds;  // the run ends with the success page
};

void PrintTo(const OlderSourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class OlderApplicationFile : public SetupTest, public ::testing::WithParamInterface<OlderSourceCase> {};

TEST_P(OlderApplicationFile, AsksAndDoesWhatTheUserChose)
{
    const OlderSourceCase& c = GetParam();
    const fs::path installed = home() / "ombrelo" / "ombrelo.exe";
    writeVersionedFile(installed, "1.0.0.9", 0x0409, 1, "the newer player");
    const std::string newer = readFile(installed);

    answerPagesUpToInstall();
    expectInstallError(IDS_VIF_SRCOLD, "ombrelo.exe", true, c.nAnswer);
    if (c.bSucceeds)
        expectSuccess();
    else
        expectIncomplete();

    runSetup();

    EXPECT_EQ(readFile(installed), c.bInstalled ? readFile(home() / "disk" / "ombrelo.exe") : newer);
    // A stop leaves the help file out; the temporary copy is gone either way.
    const std::vector<std::string> expected = c.bSucceeds ? std::vector<std::string> { "ombrelo.exe", "ombrelo.hlp" }
                                                          : std::vector<std::string> { "ombrelo.exe" };
    EXPECT_EQ(listDirectory(home() / "ombrelo"), expected);
    // The shared file came first and is in place.
    EXPECT_TRUE(fs::exists(systemDirectory() / "ctl3dv2.dll"));
}

INSTANTIATE_TEST_SUITE_P(Answers, OlderApplicationFile,
    ::testing::Values(OlderSourceCase { "CopyAnyway", IDC_COPY_ANYWAY, true, true },
        OlderSourceCase { "SkipFile", IDOK, false, false }, OlderSourceCase { "Exit", IDCANCEL, false, false }),
    [](const auto& row) { return std::string(row.param.name); });

class OlderSharedFile : public SetupTest, public ::testing::WithParamInterface<OlderSourceCase> {};

TEST_P(OlderSharedFile, AsksAndSkipGoesOnWithTheApplication)
{
    const OlderSourceCase& c = GetParam();
    const fs::path installed = systemDirectory() / "ctl3dv2.dll";
    writeVersionedFile(installed, "9.0.0.0", 0x0409, 2, "the newer library");
    const std::string newer = readFile(installed);

    answerPagesUpToInstall();
    expectInstallError(IDS_VIF_SRCOLD, "ctl3dv2.dll", true, c.nAnswer);
    if (c.bSucceeds)
        expectSuccess();
    else
        expectIncomplete();

    runSetup();

    EXPECT_EQ(readFile(installed), c.bInstalled ? readFile(home() / "disk" / "ctl3dv2.dll") : newer);
    EXPECT_EQ(listDirectory(systemDirectory()), (std::vector<std::string> { "ctl3dv2.dll" }));
    // Skip File passes over a shared file only; Exit stops before the
    // application files.
    EXPECT_EQ(fs::exists(home() / "ombrelo" / "ombrelo.exe"), c.bSucceeds);
}

INSTANTIATE_TEST_SUITE_P(Answers, OlderSharedFile,
    ::testing::Values(OlderSourceCase { "CopyAnyway", IDC_COPY_ANYWAY, true, true },
        OlderSourceCase { "SkipFile", IDOK, false, true }, OlderSourceCase { "Exit", IDCANCEL, false, false }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SetupTest, SourceDirectoryIsTheProgramsDirectoryWithoutABackslash)
{
    struct Case {
        const char* module;
        const char* directory;
    };
    for (const Case& c : { Case { "C:\\disk\\setup.exe", "C:\\disk" }, Case { "C:\\setup.exe", "C:" },
             Case { "C:\\disk\\one\\two\\setup.exe", "C:\\disk\\one\\two" } }) {
        fs::create_directories(home() / "disk" / "one" / "two");
        const auto location = platform::dos::resolveDosPath(c.module);
        ASSERT_TRUE(static_cast<bool>(location));
        HINSTANCE hInstance = platform::kernel::createLibraryInstance(location->linuxPath);
        CString strSource = "old";
        EXPECT_TRUE(GetSourceDirectory(hInstance, strSource));
        EXPECT_EQ(std::string(strSource.view()), c.directory);
        platform::kernel::freeLibraryInstance(hInstance);
    }
}

TEST_F(SetupTest, SourceDirectoryOfAnUnknownProgramFails)
{
    CString strSource = "old";
    EXPECT_FALSE(GetSourceDirectory(0x7777, strSource));
    EXPECT_TRUE(strSource.IsEmpty());
}

} // namespace
