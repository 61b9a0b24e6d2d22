// progman: the desktop's group server. It serves the DDE service "PROGMAN"
// on topic "PROGMAN" and keeps the groups that programs create as folders
// of the user's applications menu. Started by a client that finds no
// server, it detaches once it listens, so the client's wait ends, and exits
// by itself after a minute without a client. It keeps no pipe of the
// program that started it.
#include "GroupState.h"
#include "ProgmanService.h"
#include "dde/DdeServer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Descriptors we were given beyond the standard three are closed before we
// open our own: a server that runs on keeps nothing of its starter's.
void closeInheritedDescriptors()
{
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
}

// The program that started us may read our output through a pipe (a
// `setup | tee`, a test runner) and would wait for its end for as long as we
// serve. Such a pipe is let go; a terminal or a file keeps our messages.
void releaseStartersPipes()
{
    for (const int fd : { STDOUT_FILENO, STDERR_FILENO }) {
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
            continue;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

} // namespace

int main()
{
    closeInheritedDescriptors();
    progman::ProgmanService service(progman::userMenuLocations(), progman::groupStatePath());
    auto handlers = service.handlers();
    platform::dde::DdeServer* running = nullptr;
    handlers.execute = [&service, &running](std::string_view, std::string_view command) {
        const auto answer = service.execute(command);
        if (service.exitRequested() && running != nullptr)
            running->stop();
        return answer;
    };
    auto server = platform::dde::DdeServer::open("PROGMAN", handlers);
    if (!server) {
        if (server.error().code == EADDRINUSE)
            return 0; // another one serves
        std::fprintf(stderr, "progman: %s\n", server.error().text.empty() ? std::strerror(server.error().code) : server.error().text.c_str());
        return 1;
    }
    running = server.value().get();

    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("progman: fork");
        return 1;
    }
    if (child > 0)
        ::_exit(0); // the name stays with the serving process

    ::setsid();
    releaseStartersPipes();
    server.value()->serve(std::chrono::minutes(1));
    return 0;
}
