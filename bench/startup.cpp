// Start-up: the player, a bare Qt 6 window of the same size, the player's
// window written directly on Qt (and Audacious, when it is installed),
// started in turn on a virtual display of
// their own, several runs each: first without a session bus, then with one,
// as on a desktop. Measures the time from the start of the process to the
// first MapNotify of a top-level window, watched with Xlib (the call blocks;
// nothing polls), and the peak resident memory of each process.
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

constexpr int kRuns = 21;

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

// Starts a server that writes where to reach it, as its first line, on the
// descriptor given in its arguments (there the text "FD"); returns the line.
std::string startServer(std::vector<std::string> args, pid_t& server)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    for (std::string& arg : args)
        if (arg == "FD")
            arg = std::to_string(fds[1]);
        else if (arg.ends_with("=FD"))
            arg = arg.substr(0, arg.size() - 2) + std::to_string(fds[1]);
    server = ::fork();
    if (server == 0) {
        ::close(fds[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string line;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fds[0]);
    return line;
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

struct Peer {
    std::string name;
    std::vector<std::string> args;
    std::vector<double> ms, mb;
};

// Interleaved runs of each program, each run printed.
void measureAll(Display* display, std::vector<Peer>& programs, const std::string& directory, const char* label)
{
    for (int run = 0; run < kRuns; ++run) {
        std::printf("%s, run %2d:", label, run + 1);
        for (Peer& program : programs) {
            const Sample sample = measure(display, program.args, directory);
            program.ms.push_back(sample.mapMs);
            program.mb.push_back(sample.peakMb);
            std::printf("  %s %6.1f ms %5.1f MB", program.name.c_str(), sample.mapMs, sample.peakMb);
        }
        std::printf("\n");
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return {};
}

// Medians and spread of each program, then the result lines: the first
// program against each of the others, the second (the bare window) last.
void report(const std::vector<Peer>& programs, const std::string& name)
{
    for (const Peer& program : programs) {
        const auto [fastest, slowest] = std::minmax_element(program.ms.begin(), program.ms.end());
        std::printf("%s: %s median %.1f ms (%.1f-%.1f), peak RSS %.1f MB\n", name.c_str(), program.name.c_str(),
            median(program.ms), *fastest, *slowest, median(program.mb));
    }
    const Peer& ours = programs[0];
    for (std::size_t i = 2; i < programs.size(); ++i)
        std::printf("%s_%s: ours=%.1fms peer=%.1fms ratio=%.2f\n", name.c_str(), programs[i].name.c_str(),
            median(ours.ms), median(programs[i].ms), median(ours.ms) / median(programs[i].ms));
    std::printf("%s_rss: ours=%.1fMB peer=%.1fMB ratio=%.2f\n", name.c_str(), median(ours.mb), median(programs[1].mb),
        median(ours.mb) / median(programs[1].mb));
    std::printf("%s: ours=%.1fms peer=%.1fms ratio=%.2f\n", name.c_str(), median(ours.ms), median(programs[1].ms),
        median(ours.ms) / median(programs[1].ms));
}

} // namespace

int main()
{
    const fs::path player = fs::path(OMBRELO_DISK_DIR) / "ombrelo.exe";
    const fs::path bare = fs::path(OMBRELO_BENCH_TOOLS_DIR) / "bare_qt_window";
    const fs::path plain = fs::path(OMBRELO_BENCH_TOOLS_DIR) / "plain_qt_player";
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
    const std::string number
        = startServer({ "Xvfb", "-displayfd", "FD", "-screen", "0", "1024x768x24", "-nolisten", "tcp" }, server);
    if (number.empty()) {
        std::fprintf(stderr, "startup: Xvfb did not start\n");
        return 1;
    }
    const std::string name = ":" + number;
    ::setenv("DISPLAY", name.c_str(), 1);
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "startup: cannot open display %s\n", name.c_str());
        ::kill(server, SIGTERM);
        return 1;
    }

    // The first run of each warms the file cache and gives the player's size.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    Sample first = measure(display, { player.string() }, home.string());
    const std::string width = std::to_string(first.width);
    const std::string height = std::to_string(first.height);
    const std::string audacious = onPath("audacious");
    auto programs = [&] {
        std::vector<Peer> list { { "player", { player.string() }, {}, {} },
            { "bare", { bare.string(), width, height }, {}, {} }, { "plainqt", { plain.string() }, {}, {} } };
        if (!audacious.empty())
            list.push_back({ "audacious", { audacious }, {}, {} });
        for (const Peer& program : list)
            measure(display, program.args, home.string());
        return list;
    };

    std::vector<Peer> alone = programs();
    measureAll(display, alone, home.string(), "no session bus");
    // As on a desktop: a session bus of its own.
    pid_t bus = 0;
    const std::string address = startServer({ "dbus-daemon", "--session", "--nofork", "--print-address=FD" }, bus);
    std::vector<Peer> desktop;
    if (!address.empty()) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        desktop = programs();
        measureAll(display, desktop, home.string(), "session bus");
        ::kill(bus, SIGTERM);
        ::waitpid(bus, nullptr, 0);
    } else {
        std::printf("dbus-daemon did not start: measured without a session bus only\n");
    }
    XCloseDisplay(display);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    fs::remove_all(home);

    std::printf("window %sx%s; goal: ratio <= 1.2, player peak RSS <= 32 MB\n", width.c_str(), height.c_str());
    report(alone, "startup_nobus");
    report(desktop.empty() ? alone : desktop, "startup");
    return 0;
}
