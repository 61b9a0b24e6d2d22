#include "PlayerFixture.h"

#include "dos/DosPath.h"
#include "dos/dos.h"
#include "kernel/instance.h"
#include "kernel/loader.h"
#include "kernel/instance.h"
#include "kernel/loader.h"
#include "resource.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Tests start in their home, which is the root of drive C:.
fs::path home()
{
    return fs::path(std::getenv("HOME"));
}

} // namespace

void PlayerTest::SetUp()
{
    // No recent-file list of a player that ran before in this process: the
    // profiles in the Windows directory (platform.ini, beside them, stays).
    for (const auto& entry : fs::directory_iterator(fs::path(std::getenv("XDG_CONFIG_HOME")) / "ombrelo")) {
        if (entry.path().extension() == ".INI")
            fs::remove(entry.path());
    }
    platform::dos::reloadDrives();
    // The 3-D controls library is found through PATH, as an installed
    // copy elsewhere would be.
    std::string path = std::string(std::getenv("OMBRELO_DISK_DIR")) + ":" + std::getenv("PATH");
    ::setenv("PATH", path.c_str(), 1);
    const auto bound = platform::kernel::bindImports();
    ASSERT_TRUE(bound) << bound.error().text;
}

void PlayerTest::TearDown()
{
    // Null when the test never started a player or has already called exitPlayer(), so the player
    // is not ended twice.
    if (m_app)
        exitPlayer();
}

void PlayerTest::startPlayer(const char* lpszCmdLine)
{
    // The program file is the test itself, wherever the build put it.
    char szModule[260];
    ASSERT_NE(::GetModuleFileName(platform::kernel::programInstance(), szModule, sizeof szModule), 0);
    m_app = std::make_unique<COmbreloApp>();
    m_run = std::make_unique<platform::framework::testing::ProgramRun>(
        *m_app, AfxProgramResources(), szModule, lpszCmdLine);
    ASSERT_TRUE(m_run->InitInstance());
    ASSERT_NE(frame(), nullptr);
}

void PlayerTest::exitPlayer()
{
    EXPECT_EQ(m_run->Exit(), 0) << "the player did not end";
    // The run was built on *m_app, so it has to go before the application does.
    m_run.reset();
    m_app.reset();
}

CMainFrame* PlayerTest::frame() const
{
    return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
}

COmbreloDoc* PlayerTest::document() const
{
    // Looked up on each call, so the helpers hold no pointer across an open or a New.
    return dynamic_cast<COmbreloDoc*>(frame()->GetActiveDocument());
}

OmbreloVw* PlayerTest::view() const
{
    return dynamic_cast<OmbreloVw*>(frame()->GetActiveView());
}

CWnd* PlayerTest::control(int nID) const
{
    return view()->GetDlgItem(nID);
}

void PlayerTest::command(UINT nID)
{
    m_run->Command(nID);
}

void PlayerTest::clickRadio(int nID)
{
    // What a click does: the button checks itself and notifies the form.
    ::CheckRadioButton(view()->GetSafeHwnd(), IDC_ENTIRE_FILE, IDC_PARTIAL, nID);
    // CheckRadioButton changes only the check marks. Without this message the form would not hear
    // of the click, and the duration controls would keep their state.
    view()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), MAKELPARAM(control(nID)->GetSafeHwnd(), BN_CLICKED));
}

std::vector<std::string> PlayerTest::entries() const
{
    std::vector<std::string> result;
    CWnd* pListBox = view()->GetListBox();
    int nCount = static_cast<int>(pListBox->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        CString strEntry;
        view()->GetEntryText(pListBox, i, strEntry);
        result.emplace_back(strEntry.view());
    }
    return result;
}

std::vector<int> PlayerTest::selected() const
{
    std::vector<int> result;
    CWnd* pListBox = view()->GetListBox();
    int nCount = static_cast<int>(pListBox->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        // LB_GETSEL gives a positive value for a selected entry, 0 for an unselected one and a
        // negative one on error, so a plain truth test would count errors as selected.
        if (pListBox->SendMessage(LB_GETSEL, static_cast<WPARAM>(i)) > 0)
            result.push_back(i);
    }
    return result;
}

int PlayerTest::caret() const
{
    return static_cast<int>(view()->GetListBox()->SendMessage(LB_GETCARETINDEX));
}

std::vector<int> PlayerTest::disabledTransportButtons() const
{
    std::vector<int> result;
    for (int nID : { IDC_SELECT_ALL, IDC_PLAY_SELECTION, IDC_STOP, IDC_PLAY_FILE, IDC_NEXT, IDC_PREVIOUS }) {
        if (!control(nID)->IsWindowEnabled())
            result.push_back(nID);
    }
    return result;
}

std::string PlayerTest::writeFile(const std::string& relative, const std::string& bytes)
{
    fs::path path = home() / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // player can open the file. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return dosPath(relative);
}

std::string PlayerTest::dosPath(const std::string& relative)
{
    // For example, "lists/form.omb" becomes C:\lists\form.omb. The file need not exist.
    std::string path = "C:\\" + relative;
    for (char& ch : path) {
        if (ch == '/')
            ch = '\\';
    }
    return path;
}

std::string PlayerTest::readFile(const std::string& relative) const
{
    std::ifstream in(home() / relative, std::ios::binary);
    // A missing file reads as an empty string, just like an empty one.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PlayerTest::currentDirectory()
{
    char szDir[260];
    return _getcwd(szDir, sizeof szDir) != nullptr ? szDir : "<no current directory>";
}

std::string PlayerTest::programDirectory()
{
    char szModule[260];
    if (::GetModuleFileName(platform::kernel::programInstance(), szModule, sizeof szModule) == 0)
        return "<no program file>";
    std::string path = szModule;
    // The final backslash is dropped too: C:\DIR\TEST.EXE gives C:\DIR.
    return path.substr(0, path.rfind('\\'));
}
