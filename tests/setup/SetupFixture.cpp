#include "SetupFixture.h"

#include "ErrorReport.h"
#include "InstallFiles.h"
#include "resource.h"

#include "dos/DosPath.h"
#include "kernel/instance.h"
#include "kernel/profile.h"
#include "user/loop.h"
#include "version/VersionBlockBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The title of every message box that the tests expect from the installer.
constexpr char kCaption[] = "Setup Windows Application";

} // namespace

void SetupTest::SetUp()
{
    // No disk, install or report of a test that ran before in this process,
    // and the installer's paths empty, as a process starts with them.
    fs::remove_all(home() / "disk");
    fs::remove_all(home() / "ombrelo");
    fs::remove(home() / "setup.err");
    fs::remove_all(systemDirectory());
    szCurDir[0] = szDstDir[0] = szTmpFile[0] = '\0';
    platform::dos::reloadDrives();
    // The explanations the tests expect come from the program's strings.
    AfxRegisterResources(platform::kernel::programInstance(), AfxProgramResources());
    fs::create_directories(home() / "disk");
    writePayload("ombrelo.exe", "1.0.0.2");
    writePayload("ombrelo.hlp", nullptr);
    writePayload("ctl3dv2.dll", "2.31.0.0", 0x0409, 2);
}

// The application object goes before the instances are freed, because its m_hInstance refers to
// one of them.
void SetupTest::TearDown()
{
    // The report of this run is complete once the program has ended.
    theErrorReport.Close();
    m_user.verify();
    m_app.reset();
    for (const auto& [module, hInstance] : m_instances)
        platform::kernel::freeLibraryInstance(hInstance);
}

// Runs the installer once from start to end. It may be called repeatedly in one test: each call
// makes a new application object, while the instance for a module path is kept and used again.
void SetupTest::runSetup(const char* lpszCmdLine, const char* lpszModule)
{
    // The program file is taken to be lpszModule: its instance is one whose
    // path is there, with the program's resources.
    HINSTANCE& hInstance = m_instances[lpszModule];
    // The map makes a missing entry with the value 0, so an instance is created only at the first
    // run with this path. If the path cannot be resolved the entry stays 0 and the run ends here.
    if (hInstance == 0) {
        const auto location = platform::dos::resolveDosPath(lpszModule);
        ASSERT_TRUE(static_cast<bool>(location));
        hInstance = platform::kernel::createLibraryInstance(location->linuxPath);
        AfxRegisterResources(hInstance, AfxProgramResources());
    }

    // A restart: the earlier application object goes before the new one is made.
    m_app.reset();
    m_app = std::make_unique<CSetupApp>();
    platform::framework::testing::ProgramRun run(*m_app, AfxProgramResources(), lpszModule, lpszCmdLine);
    // Set after the run object is built and before InitInstance, so that the start-up code already
    // finds the instance whose path is lpszModule.
    m_app->m_hInstance = hInstance;
    // The pages and the installation all happen inside this call. It returns true even when the
    // user left early or the installation failed, so the outcome shows only in the pages and
    // files.
    EXPECT_TRUE(run.InitInstance());
    EXPECT_FALSE(run.IsRunning()) << "the installer's main window is still there";
    // The message loop ends at once on the quit that the main window's end
    // posted; a second run then starts on a queue without it.
    platform::user::runMessageLoop({});
    m_user.verify();
    // As at the program's end.
    theErrorReport.Close();
}

void SetupTest::answerWelcome(int nAnswer)
{
    m_user.expectDialog(IDD_WELCOME).click(nAnswer);
}

// A null text leaves the proposal as it is, whereas an empty string clears the field. The proposal
// is checked in both cases, before anything is typed.
void SetupTest::answerDirectory(int nAnswer, const char* lpszTyped)
{
    auto& page = m_user.expectDialog(IDD_DIRECTORY).expectText(IDC_DIRECTORY, "c:\\ombrelo");
    if (lpszTyped != nullptr)
        page.setText(IDC_DIRECTORY, lpszTyped);
    page.click(nAnswer);
}

void SetupTest::answerSharedFile(int nAnswer)
{
    m_user.expectDialog(IDD_SHARED_FILE).expectText(IDC_FILE_NAME, "ctl3dv2.dll").click(nAnswer);
}

// The directory is what the page must show, not something entered: it has to match the one
// accepted before.
void SetupTest::answerConfirm(int nAnswer, const char* lpszDirectory)
{
    m_user.expectDialog(IDD_CONFIRM).expectText(IDC_DIRECTORY_NAME, lpszDirectory).click(nAnswer);
}

// The text is loaded from the program's own strings, so SetUp must have registered the resources.
// bCanForce says whether Copy Anyway has to be enabled.
void SetupTest::expectInstallError(UINT nIDError, const char* lpszFileName, bool bCanForce, int nAnswer)
{
    CString strError;
    strError.LoadString(nIDError);
    m_user.expectDialog(IDD_INSTALL_ERROR)
        .expectText(IDC_ERROR_TEXT, std::string(strError.view()))
        .expectText(IDC_FILE_NAME, lpszFileName)
        .expectEnabled(IDC_COPY_ANYWAY, bCanForce)
        .click(nAnswer);
}

void SetupTest::expectMessage(const char* lpszText)
{
    m_user.expectMessageBox(kCaption, lpszText, MB_OK, IDOK);
}

void SetupTest::expectIncomplete()
{
    m_user.expectDialog(IDD_INCOMPLETE).click(IDOK);
}

void SetupTest::expectSuccess()
{
    m_user.expectDialog(IDD_SUCCESS).click(IDOK);
}

// Accepts every page with the proposed directory. What follows, success or a message with the
// incomplete page, is left for the test to queue next.
void SetupTest::answerPagesUpToInstall()
{
    answerWelcome(IDOK);
    answerDirectory(IDOK);
    answerSharedFile(IDOK);
    answerConfirm(IDOK);
}

void SetupTest::writePayload(const std::string& name, const char* lpszVersion, WORD wLanguage, DWORD dwFileType)
{
    const fs::path path = home() / "disk" / name;
    // Without a version the file is just its text, with no block and no padding.
    if (lpszVersion == nullptr) {
        std::ofstream(path, std::ios::binary) << "payload of " << name;
        return;
    }
    writeVersionedFile(path, lpszVersion, wLanguage, dwFileType, "payload of " + name);
}

void SetupTest::writeVersionedFile(
    const fs::path& path, const char* lpszVersion, WORD wLanguage, DWORD dwFileType, const std::string& filler)
{
    platform::version::VersionInfo info;
    ASSERT_TRUE(platform::version::parseVersionQuad(lpszVersion, info.fileVersionMS, info.fileVersionLS));
    info.productVersionMS = info.fileVersionMS;
    info.productVersionLS = info.fileVersionLS;
    info.fileType = dwFileType;
    char szTable[16];
    std::snprintf(szTable, sizeof szTable, "%04X04E4", wLanguage);
    info.stringTables = { { szTable, { { "FileVersion", lpszVersion } } } };
    info.translations = { { wLanguage, 1252 } };
    const auto built = platform::version::buildVersionBlock(info);
    ASSERT_TRUE(built) << built.error().describe();
    const std::vector<BYTE>& block = built.value();
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // The block is found by its signature; it lies on a 4-byte boundary.
    std::string head = filler;
    head.resize((head.size() + 3) / 4 * 4, ' ');
    out << head;
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
}

fs::path SetupTest::home()
{
    return fs::path(std::getenv("HOME"));
}

fs::path SetupTest::systemDirectory()
{
    return fs::path(std::getenv("XDG_DATA_HOME")) / "ombrelo" / "system";
}

// Reads bytes unchanged, line ends included. A file that cannot be opened gives an empty string.
std::string SetupTest::readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted, because a directory is read in no fixed order. A directory that cannot be opened gives
// an empty list instead of an exception.
std::vector<std::string> SetupTest::listDirectory(const fs::path& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
