#include "ProgramFixture.h"

#include "DeferredIconStyle.h"
#include "SessionBus.h"

#include "framework/AfxWinMain.h"
#include "kernel/loader.h"
#include "user/testing/ScriptedUser.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

using platform::user::testing::ScriptedUser;

namespace {

// This test program declares an import that no library offers.
void* g_missingEntry = nullptr;
const platform::kernel::ImportRegistration missingImport("nosuch.dll", { { 7, &g_missingEntry } });

TEST(StartUp, AMissingLibraryIsReportedAndTheProgramDoesNotStart)
{
    platform::dos::testing::TempDrives drives("C");
    CSampleApp app;
    ScriptedUser user;
    user.expectMessageBox(
        "Sample", "Cannot find the library nosuch.dll, which this program needs.", MB_OK | MB_ICONSTOP, IDOK);
    char program[] = "sample";
    char argument[] = "-x";
    char* argv[] = { program, argument, nullptr };
    EXPECT_EQ(AfxRunProgram(2, argv, AfxProgramResources()), 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr); // InitInstance never ran
    EXPECT_EQ(app.GetFirstDocTemplate(), nullptr);
    EXPECT_STREQ(app.m_pszAppName, "Sample");
}

} // namespace

namespace {

// A frame whose creation fails in its own OnCreate.
class CFailingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CFailingFrame)
public:
    // Returning -1 from WM_CREATE makes the window's creation fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }

protected:
    // The frame is made through its runtime class, whose creation function is a member and so can
    // reach a protected constructor.
    CFailingFrame() = default;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CFailingApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(
            IDR_MAINFRAME, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CFailingFrame), RUNTIME_CLASS(CSampleView)));
        OnFileNew();
        return TRUE;
    }
};

TEST(StartUp, AFrameThatCannotBeCreatedIsReportedAndLeavesNoMainWindow)
{
    platform::dos::testing::TempDrives drives("C");
    CFailingApp app;
    platform::framework::testing::ProgramRun run(app, AfxProgramResources(), kSampleModule);
    ScriptedUser user;
    user.expectMessageBox("Sample", "Failed to create empty document.", MB_OK, IDOK);
    EXPECT_TRUE(run.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The template must not hold on to the document that was made for the failed frame.
    EXPECT_EQ(app.GetFirstDocTemplate()->GetOnlyDocument(), nullptr);
}

TEST(StartUp, TheDeferredIconIsTheStylesOwnWhenDrawn)
{
    DeferredIconStyle style;
    QStyle* base = style.baseStyle();
    const QIcon direct = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // With a null icon on both sides the comparisons below would prove nothing.
    ASSERT_FALSE(direct.isNull());
    const QIcon deferred = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(deferred.isNull());
    // QIcon has no comparison of its own, so both icons are drawn and their pixels compared.
    EXPECT_EQ(deferred.pixmap(16).toImage(), direct.pixmap(16).toImage());
    EXPECT_EQ(deferred.actualSize(QSize(64, 64)), direct.actualSize(QSize(64, 64)));
    // Every other icon is the base style's, as it is.
    EXPECT_EQ(style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
        base->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

} // namespace

namespace {

using platform::framework::sessionBusAnswers;
using platform::framework::unixSocketOfBusAddress;

TEST(SessionBus, TheSocketOfABusAddress)
{
    // Abstract socket names on Linux begin with a NUL byte. It is added separately because a
    // literal starting with \0 would be read as an empty C string.
    const std::string abstract = std::string(1, '\0') + "/run/dbus-AbC";
    // The first address decides: a tcp address in front gives an empty result even if a unix one
    // follows. Keys may come in either order, and %20 and %2c turn into a space and a comma. A
    // broken or cut escape makes the whole result empty rather than a partial path.
    const struct {
        const char* address;
        std::string socket;
    } cases[] = {
        { "unix:path=/run/user/1000/bus", "/run/user/1000/bus" },
        { "unix:path=/run/dbus-x1,guid=0123abcd", "/run/dbus-x1" },
        { "unix:guid=0123abcd,path=/run/dbus-x1", "/run/dbus-x1" },
        { "unix:abstract=/run/dbus-AbC,guid=0123", abstract },
        { "unix:path=/run/a%20b%2cc", "/run/a b,c" },
        { "unix:path=/run/first;unix:path=/run/second", "/run/first" },
        { "tcp:host=localhost,port=4000;unix:path=/run/second", "" },
        { "unix:path=/run/bad%zzescape", "" },
        { "unix:path=/run/cut%2", "" },
        { "unix:path=", "" },
        { "unix:tmpdir=/run", "" },
        { "unixexec:path=/bin/true", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(unixSocketOfBusAddress(c.address), c.socket) << c.address;
}

// A socket that accepts connections, in a directory of its own.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path)
        : m_path(path)
    {
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        // Copying one byte less than the field holds leaves the terminator from the zeroed
        // structure in place.
        std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        // Once the socket listens, the system completes a client's connect by itself, so no thread
        // has to call accept.
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    // Closing does not delete the socket's file. Without the unlink the path would remain, and the
    // fixture's rmdir would fail on a directory that is not empty.
    ~ListeningSocket()
    {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }

private:
    std::string m_path;
    int m_fd = -1;
};

class SessionBusEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a writable string, which is kept
        // as the directory afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrelo-bus-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
        // A variable that is not set is not recorded, so TearDown leaves it unset instead of
        // restoring it as an empty string.
        for (const char* name : { "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR" })
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::rmdir(m_directory.c_str());
    }
    std::string m_directory;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(SessionBusEnvironment, TheBusAnswersOnlyWhereSomethingListens)
{
    // The name matters: the fallback through XDG_RUNTIME_DIR looks for a socket called bus in that
    // directory.
    const std::string socket = m_directory + "/bus";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket + ",guid=00").c_str(), 1);
    EXPECT_FALSE(sessionBusAnswers()) << "no socket";
    {
        ListeningSocket listening(socket);
        EXPECT_TRUE(sessionBusAnswers());
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "tcp:host=localhost,port=1", 1);
        // The socket is still listening here, so the kind of address alone makes the answer false.
        EXPECT_FALSE(sessionBusAnswers()) << "an address of another kind is not tried";
        // Without an address, the desktop's socket in the runtime directory.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_FALSE(sessionBusAnswers()) << "no runtime directory";
        ::setenv("XDG_RUNTIME_DIR", m_directory.c_str(), 1);
        EXPECT_TRUE(sessionBusAnswers());
    }
    // XDG_RUNTIME_DIR still names the directory, so the end of the listener is all that has
    // changed.
    EXPECT_FALSE(sessionBusAnswers()) << "the socket is gone";
}

} // namespace
