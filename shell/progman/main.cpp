// progman: the desktop's group server. It serves the DDE service "PROGMAN"
// on topic "PROGMAN" and keeps the groups that programs create as folders
// of the user's applications menu. Started by a client that finds no
// server, it detaches once it listens, so the client's wait ends, and exits
// by itself after a minute without a client, or on SIGTERM or SIGINT,
// giving up its socket and lock. It keeps no pipe of the program that
// started it, and nothing of the medium it was started from (its working
// directory, its own file), so that the medium can be taken away.
#include "GroupState.h"
#include "ProgmanService.h"
#include "dde/DdeServer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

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

// Runs this program again from a copy in memory, so that no mapping of it
// keeps the file system it lies on busy. Returns only when it cannot, and
// at once in the copy.
void runFromMemory(char** argv)
{
    char self[64] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0 && std::strncmp(self, "/memfd:", 7) == 0)
        return;
    const int source = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    const int copy = ::memfd_create("progman", MFD_CLOEXEC);
    struct stat info {};
    bool copied = copy >= 0 && ::fstat(source, &info) == 0;
    for (off_t left = info.st_size; copied && left > 0;) {
        const ssize_t sent = ::sendfile(copy, source, nullptr, static_cast<std::size_t>(left));
        copied = sent > 0;
        left -= sent;
    }
    ::close(source);
    if (copied)
        ::fexecve(copy, argv, environ);
    if (copy >= 0)
        ::close(copy);
}

platform::dde::DdeServer* g_serving = nullptr;

void stopServing(int)
{
    if (g_serving != nullptr)
        g_serving->stop(); // a write to its wake pipe
}

} // namespace

int main(int, char** argv)
{
    closeInheritedDescriptors();
    runFromMemory(argv);
    if (::chdir("/") != 0)
        std::perror("progman: chdir /");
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
        std::fprintf(stderr, "progman: %s\n",
            server.error().text.empty() ? std::strerror(server.error().code) : server.error().text.c_str());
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
    g_serving = running;
    struct sigaction stop {};
    stop.sa_handler = stopServing;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    server.value()->serve(std::chrono::minutes(1));
    return 0;
}
