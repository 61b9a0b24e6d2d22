#include "ServiceStarter.h"

#include "base/ascii.h"
#include "base/PlatformSettings.h"

#include <chrono>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::dde {
namespace {

// The server forks its serving process once it listens, and its first
// process then ends: that end says it is ready.
constexpr auto kStartLimit = std::chrono::seconds(5);

std::optional<std::string> programBesideThisOne(const char* name)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::nullopt;
    // readlink writes no terminating NUL, so the string is built from the returned length.
    std::string path(self, static_cast<std::size_t>(length));
    path.erase(path.rfind('/') + 1);
    return path + name;
}

std::optional<std::string> serverProgram(std::string_view service)
{
    if (!base::equalsNoCase(service, "PROGMAN"))
        return std::nullopt;
    const std::string setting = base::platformSetting("Shell", "progman", "");
    if (base::equalsNoCase(setting, "off"))
        return std::nullopt;
    if (!setting.empty() && setting.front() == '/')
        return setting;
    return programBesideThisOne("progman");
}

} // namespace

bool startServer(std::string_view service)
{
    const auto program = serverProgram(service);
    if (!program || ::access(program->c_str(), X_OK) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input and output go to /dev/null, while standard error stays the one of this process.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = { const_cast<char*>(program->c_str()), nullptr };
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    const auto giveUpAt = std::chrono::steady_clock::now() + kStartLimit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // A process still running at the limit is killed and then reaped, so that it does not stay
        // behind as a zombie.
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace platform::dde
