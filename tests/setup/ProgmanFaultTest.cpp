// The installer against a Program Manager that dies, or stops answering,
// between its commands: the group step fails with its message after the
// time-outs, and the files it installed stay.
#include "SetupFixture.h"

#include "dde/DdeServer.h"
#include "dos/DosPath.h"
#include "resource.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class Fault { dies, hangs };

struct FaultCase {
    const char* name;
    Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// A Program Manager in a process of its own that accepts the first command
// and then dies, or hangs on the second.
class ProgmanFault : public SetupTest, public testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // No group server is started in its place.
        std::ofstream(std::getenv("OMBRELO_PLATFORM_INI")) << "[Shell]\nprogman=off\n";
        platform::dos::reloadDrives();
        fs::remove(home() / "commands"); // of a server that ran before in this process
        startServer(GetParam().fault);
    }

    void TearDown() override
    {
        if (m_server > 0) {
            ::kill(m_server, SIGKILL);
            ::waitpid(m_server, nullptr, 0);
        }
        SetupTest::TearDown();
    }

    void startServer(Fault fault)
    {
        m_server = ::fork();
        ASSERT_GE(m_server, 0);
        if (m_server == 0) {
            int conversations = 0;
            auto server = platform::dde::DdeServer::open("PROGMAN",
                { [&](std::string_view) {
                     if (++conversations > 1 && fault == Fault::dies)
                         ::raise(SIGKILL);
                     return true;
                 },
                    [&](std::string_view, std::string_view command) {
                        std::ofstream(home() / "commands", std::ios::app) << command << '\n';
                        if (conversations > 1)
                            ::raise(SIGSTOP);
                        return platform::dde::DdeServer::Answer::accepted;
                    } });
            if (server)
                server.value()->serve(std::chrono::seconds(60));
            ::_exit(1);
        }
        const fs::path socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "ombrelo-dde" / "PROGMAN";
        for (int i = 0; i < 200 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(socket)) << "the stand-in Program Manager did not start";
    }

    pid_t m_server = -1;
};

TEST_P(ProgmanFault, FailsTheGroupAfterTheTimeOutsAndKeepsTheFiles)
{
    answerPagesUpToInstall();
    CString strFailed;
    strFailed.LoadString(IDS_PROGRAM_GROUP_FAILED);
    expectMessage(std::string(strFailed.view()).c_str());
    expectIncomplete();

    const auto start = std::chrono::steady_clock::now();
    runSetup();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << GetParam().name << ": the installation ended " << seconds << " s after it started\n";
    // Each conversation waits 5 s for a server to answer at most, each
    // command 1 s: two commands are left after the fault.
    EXPECT_LT(seconds, 12.5);
    // The group was made before the fault.
    const std::string commands = readFile(home() / "commands");
    EXPECT_EQ(commands.substr(0, commands.find('\n')), "[CreateGroup(Ombrelo)]");
    EXPECT_EQ(std::count(commands.begin(), commands.end(), '\n'), GetParam().fault == Fault::dies ? 1 : 2);

    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
    EXPECT_EQ(readFile(home() / "ombrelo" / "ombrelo.hlp"), readFile(home() / "disk" / "ombrelo.hlp"));
    EXPECT_EQ(readFile(systemDirectory() / "ctl3dv2.dll"), readFile(home() / "disk" / "ctl3dv2.dll"));
    EXPECT_EQ(listDirectory(home() / "ombrelo"), (std::vector<std::string> { "ombrelo.exe", "ombrelo.hlp" }));
}

INSTANTIATE_TEST_SUITE_P(Server, ProgmanFault,
    testing::Values(FaultCase { "Dies", Fault::dies }, FaultCase { "Hangs", Fault::hangs }),
    [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

} // namespace
