// The installer's sequence of pages: every way out, the directory as typed,
// the shared-file choice, and what a successful run leaves behind.
#include "FakeDde.h"
#include "SetupFixture.h"

#include "resource.h"

namespace fs = std::filesystem;
using setup_testing::fakeDde;

namespace {

// The pages of a run up to the one the user leaves on with Exit.
enum class ExitOn { Welcome, Directory, SharedFile, Confirm };

// The page to leave on, with the name that the test instance carries.
struct ExitCase {
    const char* name;
    ExitOn page;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

const ExitCase kExitCases[] = {
    { "Welcome", ExitOn::Welcome },
    { "Directory", ExitOn::Directory },
    { "SharedFile", ExitOn::SharedFile },
    { "Confirm", ExitOn::Confirm },
};

class SetupExit : public SetupTest, public ::testing::WithParamInterface<ExitCase> {};

// Scripts OK on the pages before the chosen one and Exit on that page, and nothing for the pages
// after it. For SharedFile that is OK, OK, Exit, with no answer for the confirm page.
TEST_P(SetupExit, ShowsNotCompleteLastAndInstallsNothing)
{
    const ExitOn page = GetParam().page;
    answerWelcome(page == ExitOn::Welcome ? IDCANCEL : IDOK);
    if (page != ExitOn::Welcome)
        answerDirectory(page == ExitOn::Directory ? IDCANCEL : IDOK);
    // These comparisons rely on the enumerators standing in the order in which the pages appear; a
    // new page has to be added at its place in the sequence.
    if (page > ExitOn::Directory)
        answerSharedFile(page == ExitOn::SharedFile ? IDCANCEL : IDOK);
    if (page > ExitOn::SharedFile)
        answerConfirm(IDCANCEL);
    expectIncomplete();

    runSetup("-d");

    // Even Exit on the last page comes before the first change to the disk, so not so much as the
    // destination directory exists.
    EXPECT_FALSE(fs::exists(home() / "ombrelo"));
    EXPECT_FALSE(fs::exists(systemDirectory() / "ctl3dv2.dll"));
    // Not even the DDE library was initialized.
    EXPECT_TRUE(fakeDde().log.empty());
    // The report was made, and nothing happened to write in it.
    EXPECT_EQ(readFile(home() / "setup.err"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SetupExit, ::testing::ValuesIn(kExitCases), [](const auto& row) { return std::string(row.param.name); });

TEST_F(SetupTest, SuccessfulRunShowsThePagesInOrderAndInstallsEveryFile)
{
    answerWelcome(IDOK);
    answerDirectory(IDOK);
    answerSharedFile(IDOK);
    m_user.expectDialog(IDD_CONFIRM)
        .expectText(IDC_DIRECTORY_NAME, "c:\\ombrelo")
        .run([](HWND) {
            CSetupView* pView = GetSetupView();
            ASSERT_NE(pView, nullptr);
            EXPECT_EQ(std::string(pView->m_strInstallDir.view()), "c:\\ombrelo");
            ASSERT_EQ(pView->m_sharedFiles.GetSize(), 1);
            EXPECT_EQ(std::string(pView->m_sharedFiles[0].view()), "ctl3dv2.dll");
            ASSERT_EQ(pView->m_appFiles.GetSize(), 2);
            EXPECT_EQ(std::string(pView->m_appFiles[0].view()), "ombrelo.exe");
            EXPECT_EQ(std::string(pView->m_appFiles[1].view()), "ombrelo.hlp");
        })
        .click(IDOK);
    expectSuccess();

    runSetup();

    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.hlp"), "payload of ombrelo.hlp");
    EXPECT_EQ(readFile(systemDirectory() / "ctl3dv2.dll"), readFile(home() / "disk" / "ctl3dv2.dll"));
    // No temporary copy is left anywhere.
    EXPECT_EQ(listDirectory(home() / "ombrelo"), (std::vector<std::string> { "ombrelo.exe", "ombrelo.hlp" }));
    EXPECT_EQ(listDirectory(systemDirectory()), (std::vector<std::string> { "ctl3dv2.dll" }));
    EXPECT_EQ(fakeDde().commands.size(), 4u);
    // Without -d there is no report.
    EXPECT_FALSE(fs::exists(home() / "setup.err"));
}

TEST_F(SetupTest, TypedDirectoryArrivesInLowerCase)
{
    answerWelcome(IDOK);
    m_user.expectDialog(IDD_DIRECTORY)
        .type(IDC_DIRECTORY, "C:\\Apps\\Ombrelo")
        .expectText(IDC_DIRECTORY, "c:\\apps\\ombrelo")
        .click(IDOK);
    answerSharedFile(IDOK);
    answerConfirm(IDOK, "c:\\apps\\ombrelo");
    expectSuccess();

    runSetup();

    EXPECT_TRUE(fs::exists(home() / "apps" / "ombrelo" / "ombrelo.exe"));
    ASSERT_EQ(fakeDde().commands.size(), 4u);
    EXPECT_EQ(fakeDde().commands[2], "[AddItem(c:\\apps\\ombrelo\\ombrelo,Ombrelo,,,,,c:\\apps\\ombrelo)]");
}

// An empty directory passes the directory and confirm pages, and the error comes only after
// Continue on the last one.
TEST_F(SetupTest, EmptyDirectoryFailsWhenTheInstallationStarts)
{
    answerWelcome(IDOK);
    answerDirectory(IDOK, "");
    answerSharedFile(IDOK);
    answerConfirm(IDOK, "");
    expectMessage("Error creating destination directory.");
    expectIncomplete();

    runSetup();

    // The destination is created before the shared files are copied, so its failure leaves the
    // system directory without the library and sends no command.
    EXPECT_FALSE(fs::exists(systemDirectory() / "ctl3dv2.dll"));
    EXPECT_TRUE(fakeDde().log.empty());
}

TEST_F(SetupTest, OverLongDirectoryIsRefusedWithTheDestinationMessage)
{
    // 2 + 40 x 7 = 282 characters: every level could be made, the whole
    // does not fit the installer's paths.
    std::string directory = "c:";
    // The remainder keeps the number to one digit, so that each level adds exactly seven
    // characters.
    for (int i = 0; i < 40; ++i)
        directory += "\\level" + std::to_string(i % 10);
    answerWelcome(IDOK);
    answerDirectory(IDOK, directory.c_str());
    answerSharedFile(IDOK);
    answerConfirm(IDOK, directory.c_str());
    expectMessage("Error creating destination directory.");
    expectIncomplete();

    runSetup("-d");

    // The length is refused before the first level is made, so no part of the path is left behind.
    EXPECT_FALSE(fs::exists(home() / "level0"));
    // The whole report is compared: its two entries have a line break between them and none at the
    // end.
    EXPECT_EQ(readFile(home() / "setup.err"),
        "MakeDirectory received \"" + directory + "\"\r\nMakeDirectory: something went wrong.");
}

TEST_F(SetupTest, DirectoryNoMenuEntryCanNameIsRefusedBeforeAnyCopy)
{
    const char* directory = "c:\\unnamable\tplayer\x1b";
    answerWelcome(IDOK);
    answerDirectory(IDOK, directory);
    answerSharedFile(IDOK);
    answerConfirm(IDOK, directory);
    expectMessage("Error creating destination directory.");
    expectIncomplete();

    runSetup("-d");

    EXPECT_FALSE(fs::exists(home() / "unnamable"));
    EXPECT_FALSE(fs::exists(systemDirectory() / "ctl3dv2.dll"));
    EXPECT_TRUE(fakeDde().log.empty());
    EXPECT_EQ(readFile(home() / "setup.err"),
        "MakeDirectory received \"" + std::string(directory) + "\"\r\nMakeDirectory: something went wrong.");
}

// The choice skips only the shared file. The run goes on to the application files and ends as a
// success, and the report gives the shared count as 0.
TEST_F(SetupTest, DontUpdateInstallsNoSharedFile)
{
    answerWelcome(IDOK);
    answerDirectory(IDOK);
    answerSharedFile(IDC_DONT_UPDATE);
    answerConfirm(IDOK);
    expectSuccess();

    runSetup("-d");

    EXPECT_FALSE(fs::exists(systemDirectory() / "ctl3dv2.dll"));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.exe"));
    const std::string report = readFile(home() / "setup.err");
    EXPECT_NE(report.find("InstallFiles: Installing 0 shared files.\r\n"
                          "InstallFiles: Installing 2 application files.\r\n"),
        std::string::npos)
        << report;
}

TEST_F(SetupTest, EscapeOnTheSharedFilePageIsExit)
{
    answerWelcome(IDOK);
    answerDirectory(IDOK);
    // The page is ended with the cancel code directly, without a press of the Exit button, and
    // must lead to the same way out.
    m_user.expectDialog(IDD_SHARED_FILE).end(IDCANCEL);
    expectIncomplete();

    runSetup();

    EXPECT_FALSE(fs::exists(home() / "ombrelo"));
}

TEST_F(SetupTest, SecondRunInstallsAgainWithoutAQuestion)
{
    for (int nRun = 0; nRun < 2; ++nRun) {
        answerPagesUpToInstall();
        expectSuccess();
        runSetup();
    }
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
    EXPECT_EQ(listDirectory(home() / "ombrelo"), (std::vector<std::string> { "ombrelo.exe", "ombrelo.hlp" }));
}

TEST_F(SetupTest, InstallerInADrivesRootTakesTheBareDriveAsSource)
{
    for (const char* name : { "ombrelo.exe", "ombrelo.hlp", "ctl3dv2.dll" })
        fs::copy_file(home() / "disk" / name, home() / name);
    answerPagesUpToInstall();
    expectSuccess();

    runSetup("-d", "C:\\setup.exe");

    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.exe"));
    EXPECT_NE(readFile(home() / "setup.err").find("DoVerInstall: source=[C:], fname=[ombrelo.exe]"), std::string::npos);
}

} // namespace
