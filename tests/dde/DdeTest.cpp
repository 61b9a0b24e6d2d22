#include "ServiceSocket.h"
#include "WireFormat.h"
#include "dde/DdeServer.h"
#include "dde/ddeml.h"

#include "PrivateMounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::dde::DdeServer;
using namespace std::chrono_literals;

namespace {

// The trace is opened by whichever test traces first, so it is chosen before
// any runs; in the test's own (current) directory.
const char* const kTracePath = "dde-trace.jsonl";
const bool g_traceChosen = [] {
    std::remove(kTracePath);
    return ::setenv("OMBRELO_TRACE", kTracePath, 1) == 0;
}();

// A server of TESTSVC on its own thread, recording what it executed.
class TestServer {
public:
    explicit TestServer(DdeServer::Answer answer = DdeServer::Answer::accepted, std::chrono::milliseconds delay = 0ms,
        std::string acceptedTopic = "Topic")
        : m_answer(answer)
        , m_delay(delay)
    {
        auto server = DdeServer::open("TestSvc",
            { [acceptedTopic](std::string_view topic) { return topic == acceptedTopic; },
                [this](std::string_view topic, std::string_view command) {
                    std::this_thread::sleep_for(m_delay.load());
                    std::lock_guard guard(m_lock);
                    m_executed.push_back(std::string(topic) + ":" + std::string(command));
                    return m_answer.load();
                } });
        EXPECT_TRUE(server) << (server ? "" : server.error().text);
        if (server) {
            m_server = std::move(server).value();
            m_thread = std::thread([this] { m_server->serve(10min); });
        }
    }
    ~TestServer()
    {
        if (m_server) {
            m_server->stop();
            m_thread.join();
        }
    }

    // Gives a copy made under the lock, because the server's thread may add a command at any time.
    std::vector<std::string> executed()
    {
        std::lock_guard guard(m_lock);
        return m_executed;
    }
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

private:
    // Atomic because the server's thread reads these two without the lock while the test's thread
    // may set the delay.
    std::atomic<DdeServer::Answer> m_answer;
    std::atomic<std::chrono::milliseconds> m_delay;
    std::mutex m_lock;
    std::vector<std::string> m_executed;
    std::unique_ptr<DdeServer> m_server;
    std::thread m_thread;
};

// One client instance with a conversation on TESTSVC's "Topic".
class Client {
public:
    // A failed connection is not an error here: the conversation stays 0 and the test decides
    // whether that is right.
    Client(const char* service = "TESTSVC", const char* topic = "Topic")
    {
        EXPECT_EQ(DdeInitialize(&m_instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        m_service = DdeCreateStringHandle(m_instance, service, CP_WINANSI);
        m_topic = DdeCreateStringHandle(m_instance, topic, CP_WINANSI);
        m_conversation = DdeConnect(m_instance, m_service, m_topic, nullptr);
    }
    // The instance goes last, because string handles end with it and could not be freed
    // afterwards.
    ~Client()
    {
        if (m_conversation != 0) {
            EXPECT_TRUE(DdeDisconnect(m_conversation));
        }
        EXPECT_TRUE(DdeFreeStringHandle(m_instance, m_service));
        EXPECT_TRUE(DdeFreeStringHandle(m_instance, m_topic));
        EXPECT_TRUE(DdeUninitialize(m_instance));
    }

    HCONV conversation() const { return m_conversation; }
    UINT lastError() const { return DdeGetLastError(m_instance); }
    // The length counts the closing NUL, which does not appear in the command the server records.
    // With no conversation the handle is 0 and the transaction returns 0.
    HDDEDATA execute(const char* command, DWORD timeout = 1000, DWORD* answer = nullptr)
    {
        return DdeClientTransaction(const_cast<char*>(command), static_cast<DWORD>(std::strlen(command) + 1),
            m_conversation, 0, CF_TEXT, XTYP_EXECUTE, timeout, answer);
    }

private:
    DWORD m_instance = 0;
    HSZ m_service = 0;
    HSZ m_topic = 0;
    HCONV m_conversation = 0;
};

std::string socketPath()
{
    return platform::dde::servicePath("TESTSVC").value();
}

// A raw peer on the service's socket.
int rawConnect()
{
    // The caller owns the descriptor and closes it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path with its NUL must fit sun_path, 108 bytes on Linux, so the runtime directory needs
    // a fairly short path.
    std::strcpy(address.sun_path, socketPath().c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// True when the server closes the connection (within the time given).
bool droppedWithin(int fd, std::chrono::milliseconds limit)
{
    timeval timeout { static_cast<time_t>(limit.count() / 1000),
        static_cast<suseconds_t>(limit.count() % 1000 * 1000) };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[64];
    while (true) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
        if (got < 0)
            return false;
    }
}

// The message's type is not set, so the frame relies on a new Message being a connect.
std::vector<BYTE> connectFrame(const char* service, const char* topic)
{
    platform::dde::Message connect;
    connect.service = service;
    connect.topic = topic;
    return platform::dde::encodeMessage(connect);
}

// Sends 'A's as fast as the peer takes them, until it closes the connection
// or limit bytes are sent; gives how many were sent.
std::size_t sendUntilCutOff(int fd, std::size_t limit)
{
    // Bounds each send, so a server that neither reads nor closes cannot hang the test.
    timeval timeout { 10, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const std::vector<char> chunk(64 * 1024, 'A');
    std::size_t sent = 0;
    while (sent < limit) {
        // MSG_NOSIGNAL turns a closed connection into an error result. Without it SIGPIPE would
        // end the whole test process.
        const ssize_t put = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (put <= 0)
            break;
        sent += static_cast<std::size_t>(put);
    }
    return sent;
}

// The memory this process (the server's, here) holds.
std::size_t residentBytes()
{
    // statm counts in pages and begins with the total size, which is read only to get to the
    // resident count behind it.
    std::size_t pages = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

TEST(Dde, ConnectsExecutesAndTracesTheExecute)
{
    TestServer server;
    {
        Client client("testsvc", "Topic");
        ASSERT_NE(client.conversation(), 0u);
        DWORD answer = 0;
        EXPECT_EQ(client.execute("[CreateGroup(Ombrelo)]", 1000, &answer), static_cast<HDDEDATA>(TRUE));
        EXPECT_EQ(answer, DDE_FACK);
        EXPECT_EQ(client.lastError(), DMLERR_NO_ERROR);
        EXPECT_EQ(client.execute("[ShowGroup(Ombrelo,4)]"), static_cast<HDDEDATA>(TRUE));
    }
    EXPECT_EQ(server.executed(),
        (std::vector<std::string> { "Topic:[CreateGroup(Ombrelo)]", "Topic:[ShowGroup(Ombrelo,4)]" }));

    std::ifstream in(kTracePath);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_NE(lines.str().find(
                  R"("ev":"dde","service":"testsvc","topic":"Topic","text":"[CreateGroup(Ombrelo)]","result":1)"),
        std::string::npos)
        << lines.str();
}

TEST(Dde, TopicsOfUpTo255BytesConnectAndLongerOnesHaveNoHandle)
{
    const std::string longest(255, 'T');
    TestServer server(DdeServer::Answer::accepted, 0ms, longest);
    {
        Client client("TESTSVC", longest.c_str());
        ASSERT_NE(client.conversation(), 0u);
        EXPECT_EQ(client.execute("[X()]"), static_cast<HDDEDATA>(TRUE));
    }
    EXPECT_EQ(server.executed(), (std::vector<std::string> { longest + ":[X()]" }));

    DWORD instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    EXPECT_EQ(DdeCreateStringHandle(instance, std::string(256, 'T').c_str(), CP_WINANSI), 0u);
    EXPECT_EQ(DdeGetLastError(instance), DMLERR_INVALIDPARAMETER);
    EXPECT_TRUE(DdeUninitialize(instance));
}

TEST(Dde, NoServerMeansNoConversation)
{
    Client client("NOSUCH", "Topic");
    EXPECT_EQ(client.conversation(), 0u);
    EXPECT_EQ(client.lastError(), DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_EQ(client.execute("[X()]"), 0u);
}

TEST(Dde, ARefusedTopicOrCommandFails)
{
    TestServer server(DdeServer::Answer::notProcessed);
    {
        Client client("TESTSVC", "Other");
        EXPECT_EQ(client.conversation(), 0u);
        EXPECT_EQ(client.lastError(), DMLERR_NO_CONV_ESTABLISHED);
    }
    Client client;
    ASSERT_NE(client.conversation(), 0u);
    DWORD answer = 99;
    EXPECT_EQ(client.execute("[Nothing()]", 1000, &answer), 0u);
    EXPECT_EQ(answer, DDE_FNOTPROCESSED);
    EXPECT_EQ(client.lastError(), DMLERR_NOTPROCESSED);
}

TEST(Dde, ABusyServerIsReportedAsBusy)
{
    TestServer server(DdeServer::Answer::busy);
    Client client;
    EXPECT_EQ(client.execute("[X()]"), 0u);
    EXPECT_EQ(client.lastError(), DMLERR_BUSY);
}

TEST(Dde, AnAnswerLaterThanTheTimeOutFailsAndIsPassedOver)
{
    TestServer server(DdeServer::Answer::accepted, 500ms);
    Client client;
    ASSERT_NE(client.conversation(), 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.execute("[Slow()]", 100), 0u);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(client.lastError(), DMLERR_EXECACKTIMEOUT);
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 450ms);

    server.setDelay(0ms);
    EXPECT_EQ(client.execute("[Quick()]", 2000), static_cast<HDDEDATA>(TRUE))
        << "the late answer to [Slow()] is not taken for this one";
}

TEST(Dde, PeersThatSendGarbageAreDroppedAndOthersServed)
{
    TestServer server;
    const std::vector<std::vector<BYTE>> garbage = {
        { 0xFF, 0xFF, 0xFF, 0xFF },    // a length far over the limit
        { 1, 0, 0, 0, 9 },             // an unknown message
        { 5, 0, 0, 0, 3, 1, 0, 0, 0 }, // an execute before any connect
        { 2, 0, 0, 0, 2, 1 },          // a message only servers send
    };
    for (const auto& bytes : garbage) {
        const int fd = rawConnect();
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        EXPECT_TRUE(droppedWithin(fd, 2000ms));
        ::close(fd);
    }
    // Half a frame, and then nothing: dropped when its time is up.
    const int slow = rawConnect();
    const std::vector<BYTE> frame = connectFrame("TESTSVC", "Topic");
    ASSERT_EQ(::send(slow, frame.data(), 5, MSG_NOSIGNAL), 5);
    // Meanwhile a proper client is served.
    {
        Client client;
        EXPECT_EQ(client.execute("[Fine()]"), static_cast<HDDEDATA>(TRUE));
    }
    EXPECT_TRUE(droppedWithin(slow, 8000ms));
    ::close(slow);
    EXPECT_EQ(server.executed(), std::vector<std::string> { "Topic:[Fine()]" });
}

TEST(Dde, PeersThatSendWithoutEndAreCutOffAndTheServerDoesNotGrow)
{
    TestServer server;
    constexpr std::size_t kFlood = 64 << 20;
    const std::size_t before = residentBytes();
    // Four peers at once: two send text from their first byte on, two ask for
    // a conversation, begin an execute of the largest size and go on past it.
    std::vector<std::size_t> sent(4);
    std::vector<std::thread> peers;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        peers.emplace_back([i, &sent] {
            const int fd = rawConnect();
            if (i % 2 == 1) {
                std::vector<BYTE> start = connectFrame("TESTSVC", "Topic");
                const DWORD body = platform::dde::kMaxBody;
                // The execute's length, its type and its transaction.
                const BYTE execute[]
                    = { BYTE(body), BYTE(body >> 8), BYTE(body >> 16), BYTE(body >> 24), 3, 7, 0, 0, 0 };
                start.insert(start.end(), std::begin(execute), std::end(execute));
                ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            }
            sent[i] = sendUntilCutOff(fd, kFlood);
            ::close(fd);
        });
    }
    for (std::thread& peer : peers)
        peer.join();
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_LT(sent[i], std::size_t(8) << 20) << "peer " << i << " was not cut off";
    EXPECT_LT(residentBytes() - std::min(before, residentBytes()), std::size_t(32) << 20);

    // The others are served on; of the floods only the two largest executes
    // were taken, each as long as a frame may be.
    {
        Client client;
        EXPECT_EQ(client.execute("[Fine()]"), static_cast<HDDEDATA>(TRUE));
    }
    const auto executed = server.executed();
    ASSERT_EQ(executed.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(executed[i], "Topic:" + std::string(platform::dde::kMaxBody - 5, 'A'));
    EXPECT_EQ(executed[2], "Topic:[Fine()]");
}

TEST(Dde, TheServicesDirectoryAndSocketAreTheUsersAlone)
{
    // Made afresh under the most open umask.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    // Removed so that the directory is really created here, and its mode is not left over from an
    // earlier test.
    std::filesystem::remove_all(runtime + "/ombrelo-dde");
    const mode_t saved = ::umask(0);
    const auto directory = platform::dde::serviceDirectory();
    auto server = DdeServer::open("TESTSVC", {});
    ::umask(saved);
    // Checked only once the umask is back, because a failed ASSERT returns at once and would leave
    // it at 0 for later tests.
    ASSERT_TRUE(directory);
    ASSERT_TRUE(server);
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a directory would not pass as the
    // directory itself.
    ASSERT_EQ(::lstat(directory.value().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    ASSERT_EQ(::lstat(socketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Dde, AnotherUsersConnectionIsRefused)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(platform::dde::peerIsUser(pair[0], ::geteuid()));
    EXPECT_FALSE(platform::dde::peerIsUser(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);

    if (::geteuid() != 0)
        GTEST_SKIP()
            << "only root can run a peer as a second user here; the credential check was tested on a socket pair";
    // A runtime directory the other user can reach, unlike the test's home.
    std::string runtime = (std::filesystem::temp_directory_path() / "dde-peer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(runtime.data()), nullptr);
    ASSERT_EQ(::chmod(runtime.c_str(), 0711), 0);
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        TestServer server;
        // Open the way as a careless set-up would, so only the peer check is left.
        const std::string directory = platform::dde::serviceDirectory().value();
        const std::string path = socketPath();
        ASSERT_EQ(::chmod(directory.c_str(), 0711), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);

        // The other user may not read the sanitizer's suppressions below the
        // test's tree, and the peer needs none.
        const std::string command
            = "env -u TSAN_OPTIONS setpriv --reuid=nobody --regid=nogroup --clear-groups " OMBRELO_DDE_RAW_PEER " "
            + path;
        const int status = std::system(command.c_str());
        ::chmod(directory.c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the server answered the other user, 2: it could not even connect";

        {
            Client client;
            EXPECT_EQ(client.execute("[StillServing()]"), static_cast<HDDEDATA>(TRUE));
        }
        EXPECT_EQ(server.executed(), std::vector<std::string> { "Topic:[StillServing()]" });
    }
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    std::filesystem::remove_all(runtime);
}

TEST(Dde, ADirectoryOthersMayOpenIsNotUsed)
{
    // Both the server's and the client's side must refuse the directory. The EXPECTs do not return
    // on failure, so the mode is set back in either case for the tests that follow.
    const std::string directory = platform::dde::serviceDirectory().value();
    ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
    EXPECT_FALSE(DdeServer::open("TESTSVC", {}));
    EXPECT_FALSE(platform::dde::connectToService("TESTSVC"));
    ASSERT_EQ(::chmod(directory.c_str(), 0700), 0);
}

// A /tmp of this test's own, so that the other tests' and the machine's
// services are left alone.
// A /tmp of the test's own, on a small disk, that goes when the test ends:
// the test's home, and so its runtime directory, may lie below the real
// /tmp, and the tests after it need them.
class PrivateTemporaryDirectory {
public:
    PrivateTemporaryDirectory()
        : m_mounted(testsupport::enterPrivateMounts() && testsupport::mountSmallDisk("/tmp", 1 << 20))
    {
    }
    ~PrivateTemporaryDirectory()
    {
        if (m_mounted)
            ::umount2("/tmp", MNT_DETACH);
    }
    PrivateTemporaryDirectory(const PrivateTemporaryDirectory&) = delete;
    PrivateTemporaryDirectory& operator=(const PrivateTemporaryDirectory&) = delete;

    bool mounted() const { return m_mounted; }

private:
    bool m_mounted;
};

TEST(Dde, ARefusedDirectoryIsExplainedWithItsPathAndOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the directory to another user here";
    const PrivateTemporaryDirectory temporary;
    if (!temporary.mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    // No runtime directory: the services live in /tmp, where another user
    // may have made the directory first.
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string directory = "/tmp/ombrelo-dde-" + std::to_string(::geteuid());
    std::filesystem::remove_all(directory);
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    ASSERT_EQ(::chown(directory.c_str(), 65534, 65534), 0);

    const auto refused = platform::dde::connectToService("TESTSVC");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, EPERM);
    EXPECT_EQ(
        refused.error().text, "the DDE directory " + directory + " belongs to nobody (uid 65534), not to this user");
    ::testing::internal::CaptureStderr();
    {
        Client client;
        EXPECT_EQ(client.conversation(), static_cast<HCONV>(0));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no DDE conversation with TESTSVC: the DDE directory " + directory
                  + " belongs to nobody (uid 65534)"),
        std::string::npos)
        << said;

    std::filesystem::remove_all(directory);
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

TEST(Dde, AServerThatEndsLeavesNeitherSocketNorLock)
{
    const PrivateTemporaryDirectory temporary;
    if (!temporary.mounted())
        GTEST_SKIP() << "this system lets the test mount nothing";
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string directory = platform::dde::serviceDirectory().value();
    EXPECT_EQ(directory, "/tmp/ombrelo-dde-" + std::to_string(::geteuid()));
    {
        auto server = DdeServer::open("TESTSVC", {});
        ASSERT_TRUE(server);
        EXPECT_TRUE(std::filesystem::exists(directory + "/TESTSVC.lock"));
        server.value()->serve(50ms);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(directory + "/TESTSVC")));
    EXPECT_FALSE(std::filesystem::exists(directory + "/TESTSVC.lock"));
    EXPECT_TRUE(DdeServer::open("TESTSVC", {})) << "the next server takes the name";
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

TEST(Dde, OneServerAServiceAndAnIdleServerEndsByItself)
{
    auto first = DdeServer::open("TESTSVC", {});
    ASSERT_TRUE(first);
    // The first server is not serving yet, so opening alone must claim the name.
    const auto second = DdeServer::open("TESTSVC", {});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, EADDRINUSE);

    const auto start = std::chrono::steady_clock::now();
    // With no client, serve() returns after the idle time. The server object still lives during
    // the checks below, so it is serve() and not the destructor that gives up the name.
    first.value()->serve(200ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    struct stat info {};
    EXPECT_NE(::stat(socketPath().c_str(), &info), 0) << "the name is given up";
    EXPECT_TRUE(DdeServer::open("TESTSVC", {})) << "and can be taken by the next server";
}

TEST(Dde, CallsOnUnknownHandlesFail)
{
    DWORD instance = 5;
    EXPECT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_FALSE(DdeUninitialize(12345));
    EXPECT_EQ(DdeCreateStringHandle(12345, "X", CP_WINANSI), 0u);
    EXPECT_FALSE(DdeDisconnect(12345));
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, 12345, 0, CF_TEXT, XTYP_EXECUTE, 1000, nullptr), 0u);

    instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    const HSZ name = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(DdeUninitialize(instance));
    EXPECT_FALSE(DdeFreeStringHandle(instance, name)) << "handles end with their instance";
}
