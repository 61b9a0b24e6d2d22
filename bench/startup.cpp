// Start-up: the player and a bare Qt 6 window of the same size, started in
// turn on a virtual display of their own, several runs each. Measures the
// time from the start of the process to the first MapNotify of a top-level
// window, watched with Xlib (the call blocks; nothing polls), and the peak
// resident memory of each process.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 11;

struct Sample {
    double mapMs = 0;
    double peakMb = 0;
    int width = 0;
    int height = 0;
};

pid_t spawn(const std::vector<std::string>& args, const std::string& directory)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        if (!directory.empty() && ::chdir(directory.c_str()) != 0)
            ::_exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Starts Xvfb on a free display and returns its name.
std::string startDisplay(pid_t& server)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    server = ::fork();
    if (server == 0) {
        ::close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[32] = {};
    ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    if (n <= 0)
        return {};
    std::string number(buffer, static_cast<std::size_t>(n));
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    return ":" + number;
}

Sample measure(Display* display, const std::vector<std::string>& args, const std::string& directory)
{
    Sample sample;
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True); // nothing from a previous run
    Clock::time_point start = Clock::now();
    pid_t child = spawn(args, directory);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            sample.mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes)) {
                sample.width = attributes.width;
                sample.height = attributes.height;
            }
            break;
        }
    }
    XSelectInput(display, root, NoEventMask);
    // Let it settle as a user would see it, then end it as a session end does.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    sample.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const fs::path player = fs::path(OMBRELO_DISK_DIR) / "ombrelo.exe";
    const fs::path bare = fs::path(OMBRELO_BENCH_TOOLS_DIR) / "bare_qt_window";
    // A home of its own, so that no setting of the user's is read or written.
    const fs::path home = fs::temp_directory_path() / ("ombrelo-startup-" + std::to_string(::getpid()));
    fs::create_directories(home / "config" / "ombrelo");
    fs::create_directories(home / "data");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("OMBRELO_PLATFORM_INI", (home / "config" / "ombrelo" / "platform.ini").c_str(), 1);
    ::unsetenv("OMBRELO_TRACE");
    ::unsetenv("QT_QPA_PLATFORM");

    pid_t server = 0;
    std::string name = startDisplay(server);
    if (name.empty()) {
        std::fprintf(stderr, "startup: Xvfb did not start\n");
        return 1;
    }
    ::setenv("DISPLAY", name.c_str(), 1);
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "startup: cannot open display %s\n", name.c_str());
        ::kill(server, SIGTERM);
        return 1;
    }

    // The first run of each warms the file cache and gives the player's size.
    Sample first = measure(display, { player.string() }, home.string());
    const std::string width = std::to_string(first.width);
    const std::string height = std::to_string(first.height);
    measure(display, { bare.string(), width, height }, home.string());

    std::vector<double> oursMs, peerMs, oursMb, peerMb;
    for (int run = 0; run < kRuns; ++run) {
        Sample ours = measure(display, { player.string() }, home.string());
        Sample peer = measure(display, { bare.string(), width, height }, home.string());
        oursMs.push_back(ours.mapMs);
        peerMs.push_back(peer.mapMs);
        oursMb.push_back(ours.peakMb);
        peerMb.push_back(peer.peakMb);
        std::printf("run %2d: player %6.1f ms %5.1f MB   bare %6.1f ms %5.1f MB\n", run + 1, ours.mapMs, ours.peakMb,
            peer.mapMs, peer.peakMb);
    }
    XCloseDisplay(display);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    fs::remove_all(home);

    const double ours = median(oursMs);
    const double peer = median(peerMs);
    std::printf("window %sx%s; goal: ratio <= 1.5, player peak RSS <= 40 MB\n", width.c_str(), height.c_str());
    std::printf("startup_rss: ours=%.1fMB peer=%.1fMB ratio=%.2f\n", median(oursMb), median(peerMb),
        median(oursMb) / median(peerMb));
    std::printf("startup: ours=%.1fms peer=%.1fms ratio=%.2f\n", ours, peer, ours / peer);
    return 0;
}
