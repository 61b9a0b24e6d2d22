// The installer's dialogs as a person sees them: captions, title bars,
// texts and identifiers, what each page fills in, and its end codes; the
// version block of the built program.
#include "AboutDlg.h"
#include "ConfirmDlg.h"
#include "DirectoryDlg.h"
#include "InstallErrorDlg.h"
#include "SetupFixture.h"
#include "SharedFileDlg.h"
#include "resource.h"

#include "dos/DosPath.h"
#include "kernel/instance.h"
#include "version/ver.h"

#include <cstdlib>
#include <map>

namespace {

struct PageCase {
    UINT id;
    const char* caption;              // nullptr: no title bar
    std::map<int, std::string> texts; // the controls with an identifier, as shown
    int nControls;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << "Dialog" << c.id;
}

const PageCase kPages[] = {
    { IDD_WELCOME, "Ombrelo Welcome",
        { { IDOK, "&Continue" }, { IDCANCEL, "E&xit" },
            { IDC_PAGE_TEXT, "This program will install the Ombrelo software on your computer." } },
        5 },
    { IDD_DIRECTORY, "Ombrelo Directory", { { IDC_DIRECTORY, "" }, { IDOK, "&Continue" }, { IDCANCEL, "&Exit" } }, 7 },
    { IDD_SHARED_FILE, nullptr,
        { { IDOK, "O&K" }, { IDCANCEL, "&Exit" }, { IDC_FILE_NAME, "" }, { IDC_DONT_UPDATE, "&Don't Update" },
            { IDC_PAGE_TEXT,
                "If an existing version of this file is found on your system, and if it is older than the one that "
                "comes with Ombrelo, setup will replace the old copy with a new one. If an existing version is not "
                "found, it will be added." } },
        6 },
    { IDD_CONFIRM, nullptr, { { IDOK, "&Continue" }, { IDCANCEL, "&Exit" }, { IDC_DIRECTORY_NAME, "" } }, 5 },
    { IDD_INSTALL_ERROR, nullptr,
        { { IDOK, "&Skip File" }, { IDCANCEL, "E&xit" }, { IDC_FILE_NAME, "" }, { IDC_ERROR_TEXT, "" },
            { IDC_COPY_ANYWAY, "&Copy Anyway" } },
        7 },
    { IDD_INCOMPLETE, nullptr,
        { { IDOK, "&OK" },
            { IDC_INCOMPLETE_TEXT,
                "You may run the setup program again at a later time to complete the installation of Ombrelo." } },
        4 },
    { IDD_SUCCESS, nullptr, { { IDOK, "O&K" } }, 3 },
    { IDD_ABOUTBOX, "About Setup", { { IDOK, "OK" } }, 3 },
};

// A text longer than 511 characters comes back cut to that length, so an expected text has to stay
// below it.
std::string textOf(HWND hWnd)
{
    char szText[512];
    ::GetWindowText(hWnd, szText, sizeof szText);
    return szText;
}

// Returns the labels in the order in which the child windows are linked, so the expected lists
// below depend on that order as well as on the wording.
std::vector<std::string> unnamedTexts(HWND hDlg)
{
    std::vector<std::string> texts;
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild != 0; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // A label's identifier of -1 may be reported as a 16-bit value, 0xFFFF, or as a full -1;
        // both are accepted.
        if (::GetDlgCtrlID(hChild) == 0xFFFF || ::GetDlgCtrlID(hChild) == -1)
            texts.push_back(textOf(hChild));
    }
    return texts;
}

// Opens dialogs directly, without running the installer. Each test scripts its answers first and
// then calls DoModal, which returns only when the script has ended the dialog.
class DialogsTest : public ::testing::Test {
protected:
    // No application object is started here, so the templates and strings have to be registered by
    // hand before a dialog is created.
    void SetUp() override { AfxRegisterResources(platform::kernel::programInstance(), AfxProgramResources()); }
    // Makes a scripted dialog that never opened count as a failure, even when the test's own
    // checks passed.
    void TearDown() override { m_user.verify(); }

    platform::user::testing::ScriptedUser m_user;
};

class Page : public DialogsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Page, ShowsItsTitleAndTexts)
{
    const PageCase& c = GetParam();
    m_user.expectDialog(c.id)
        .run([&](HWND hDlg) {
            const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hDlg, GWL_STYLE));
            // Both bits are compared together, since a plain non-zero test would pass with only
            // one of them set.
            EXPECT_EQ(dwStyle & (WS_POPUP | DS_MODALFRAME), WS_POPUP | DS_MODALFRAME);
            // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The whole value has to
            // match, or a window with just a border would count as having a title bar.
            EXPECT_EQ((dwStyle & WS_CAPTION) == WS_CAPTION, c.caption != nullptr);
            EXPECT_EQ((dwStyle & WS_SYSMENU) != 0, c.caption != nullptr);
            EXPECT_EQ(textOf(hDlg), c.caption != nullptr ? c.caption : "");
            int nControls = 0;
            for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild != 0; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
                ++nControls;
            EXPECT_EQ(nControls, c.nControls);
            for (const auto& [nID, text] : c.texts) {
                HWND hControl = ::GetDlgItem(hDlg, nID);
                // Inside the callback a failed ASSERT leaves only the callback; the click scripted
                // after it belongs to the script, not to this function.
                ASSERT_NE(hControl, 0) << nID;
                // The pages fill these in as they open; the About box has nothing to fill.
                if (!text.empty()) {
                    EXPECT_EQ(textOf(hControl), text) << nID;
                }
            }
        })
        .click(IDOK);
    // The plain base class is used on purpose of the check: no page class fills in a control, so
    // what is seen comes from the template alone.
    CDialog dialog(c.id);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Templates, Page, ::testing::ValuesIn(kPages),
    [](const auto& row) { return "Dialog" + std::to_string(row.param.id); });

TEST_F(DialogsTest, LabelsWithoutIdentifiersReadAsWritten)
{
    m_user.expectDialog(IDD_INCOMPLETE)
        .run([](HWND hDlg) {
            EXPECT_EQ(unnamedTexts(hDlg), (std::vector<std::string> { "The setup process is not complete. " }));
        })
        .click(IDOK);
    CDialog(IDD_INCOMPLETE).DoModal();
    m_user.expectDialog(IDD_INSTALL_ERROR)
        .run([](HWND hDlg) {
            EXPECT_EQ(unnamedTexts(hDlg),
                (std::vector<std::string> { "Exception occurred while installing the file", "Alert!" }));
        })
        .click(IDOK);
    CInstallErrorDlg().DoModal();
}

TEST_F(DialogsTest, DirectoryPageReturnsWhatWasTyped)
{
    CDirectoryDlg dialog;
    dialog.m_strDirectory = "c:\\ombrelo";
    m_user.expectDialog(IDD_DIRECTORY).expectText(IDC_DIRECTORY, "c:\\ombrelo").click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_strDirectory.view()), "c:\\ombrelo");

    m_user.expectDialog(IDD_DIRECTORY)
        .type(IDC_DIRECTORY, "C:\\DATA")
        .expectText(IDC_DIRECTORY, "c:\\data")
        .click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_strDirectory.view()), "c:\\data");

    m_user.expectDialog(IDD_DIRECTORY).setText(IDC_DIRECTORY, "").click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_strDirectory.IsEmpty());
}

// Exit must not copy the control back: the member still holds the proposal although another path
// was typed.
TEST_F(DialogsTest, DirectoryPageExitKeepsTheProposal)
{
    CDirectoryDlg dialog;
    dialog.m_strDirectory = "c:\\ombrelo";
    m_user.expectDialog(IDD_DIRECTORY).type(IDC_DIRECTORY, "d:\\elsewhere").click(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(std::string(dialog.m_strDirectory.view()), "c:\\ombrelo");
}

TEST_F(DialogsTest, SharedFilePageShowsTheFileAndEndsWithItsButtons)
{
    CSharedFileDlg dialog;
    dialog.m_strFileName = "ctl3dv2.dll";
    // This button closes the page with its own identifier as the end code, which lets the caller
    // tell it from OK and Exit.
    m_user.expectDialog(IDD_SHARED_FILE).expectText(IDC_FILE_NAME, "ctl3dv2.dll").click(IDC_DONT_UPDATE);
    EXPECT_EQ(dialog.DoModal(), IDC_DONT_UPDATE);
    // Ends the dialog with the cancel code without pressing a button.
    m_user.expectDialog(IDD_SHARED_FILE).end(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogsTest, ConfirmPageShowsTheDirectory)
{
    CConfirmDlg dialog;
    dialog.m_strDirectory = "c:\\apps\\ombrelo";
    m_user.expectDialog(IDD_CONFIRM).expectText(IDC_DIRECTORY_NAME, "c:\\apps\\ombrelo").click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DialogsTest, InstallErrorOffersCopyAnywayOnlyWhenItMayBeForced)
{
    CInstallErrorDlg dialog;
    // Forcing is allowed unless the caller takes it away, so a new object offers the button
    // without any setting.
    EXPECT_TRUE(dialog.m_bCanForce);
    dialog.m_strError = "File to install is older than the preexisting file found on the system.";
    dialog.m_strFileName = "ombrelo.exe";
    m_user.expectDialog(IDD_INSTALL_ERROR)
        .expectText(IDC_ERROR_TEXT, "File to install is older than the preexisting file found on the system.")
        .expectText(IDC_FILE_NAME, "ombrelo.exe")
        .expectEnabled(IDC_COPY_ANYWAY, true)
        .click(IDC_COPY_ANYWAY);
    EXPECT_EQ(dialog.DoModal(), IDC_COPY_ANYWAY);

    // The same object is shown again, so only the flag differs from the first run.
    dialog.m_bCanForce = FALSE;
    m_user.expectDialog(IDD_INSTALL_ERROR).expectEnabled(IDC_COPY_ANYWAY, false).run([](HWND hDlg) {
        // Enter, wherever the focus is, presses the default button: Skip File.
        MSG msg = {};
        msg.hwnd = ::GetFocus();
        // The key is handed to the dialog's own message handling, because that is where Enter is
        // turned into a press of the default button.
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        EXPECT_TRUE(::IsDialogMessage(hDlg, &msg));
    });
    // No click is scripted for this run, so IDOK can come only from the key.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(SetupProgram, CarriesItsVersionBlock)
{
    const std::string path = std::string(std::getenv("OMBRELO_DISK_DIR")) + "/setup.exe";
    const auto dosPath = platform::dos::linuxToDosPath(path);
    ASSERT_TRUE(static_cast<bool>(dosPath));
    DWORD dwHandle = 0;
    const DWORD dwSize = GetFileVersionInfoSize(dosPath->c_str(), &dwHandle);
    ASSERT_GT(dwSize, 0u);
    std::vector<BYTE> block(dwSize);
    ASSERT_TRUE(GetFileVersionInfo(dosPath->c_str(), dwHandle, dwSize, block.data()));
    void* pValue = nullptr;
    UINT uLength = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &pValue, &uLength));
    const auto* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    EXPECT_EQ(pInfo->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(pInfo->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(pInfo->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(pInfo->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(pInfo->dwFileType, VFT_APP);
    const std::map<std::string, std::string> strings
        = { { "FileDescription", "SETUP MFC Application" }, { "FileVersion", "1.0.001" }, { "InternalName", "SETUP" },
              { "OriginalFilename", "SETUP.EXE" }, { "ProductName", "SETUP" }, { "ProductVersion", "1.0.001" } };
    for (const auto& [key, value] : strings) {
        ASSERT_TRUE(VerQueryValue(block.data(), ("\\StringFileInfo\\040904E4\\" + key).c_str(), &pValue, &uLength))
            << key;
        EXPECT_EQ(std::string(static_cast<const char*>(pValue)), value);
    }
}

} // namespace
