// search_walk: walks a tree of 100,000 files in 10,000 directories with the
// DOS find services the way the player's search does (per directory a file
// pass for "*.wav" with the read-only mask, then a directory pass for "*.*"
// with the directory mask, entering each subdirectory with _chdir), and
// times `find DIR -iname '*.wav'` on the same tree in the same run. The tree
// is generated once below the build directory and reused. Warm cache: each
// side runs once before the timed runs, and the best of several counts.
#include "dos/PlatformConfig.h"
#include "dos/dos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int TopDirectories = 100;
constexpr int SubDirectories = 99;  // 100 + 100 * 99 = 10,000 directories
constexpr int FilesPerDirectory = 10;  // 100,000 files, half of them *.wav
constexpr int Runs = 5;

const char* const fileNames[FilesPerDirectory] = {
    "take1.wav", "TAKE2.WAV", "Take3.Wav", "loop4.wav", "ding5.wav",
    "song1.mid", "song2.MID", "notes.txt", "cover.jpg", "readme",
};

void writeFiles(const fs::path& directory)
{
    for (const char* name : fileNames)
        std::ofstream(directory / name) << name;
}

// Builds the tree unless a complete one is there from an earlier run.
fs::path ensureTree()
{
    const fs::path base = fs::path(OMBRELO_BENCH_DATA_DIR) / "search-walk";
    const fs::path tree = base / "tree";
    if (fs::exists(base / "complete"))
        return tree;
    fs::remove_all(base);
    char name[32];
    for (int top = 0; top < TopDirectories; ++top) {
        std::snprintf(name, sizeof name, "dir%03d", top);
        const fs::path topPath = tree / name;
        fs::create_directories(topPath);
        writeFiles(topPath);
        for (int sub = 0; sub < SubDirectories; ++sub) {
            std::snprintf(name, sizeof name, "Sub%02d", sub);
            fs::create_directory(topPath / name);
            writeFiles(topPath / name);
        }
    }
    std::ofstream(base / "complete") << "";
    return tree;
}

// The player's walk of the current directory: files first, then each
// subdirectory depth first. Counts and builds every found path.
char foundPath[128];

long searchTree()
{
    long found = 0;
    find_t info;
    for (unsigned result = _dos_findfirst("*.wav", _A_RDONLY, &info); result == 0; result = _dos_findnext(&info)) {
        if (_getcwd(foundPath, sizeof foundPath) == nullptr)
            continue;
        const std::size_t length = std::strlen(foundPath);
        const char* separator = length > 3 ? "\\" : "";
        if (std::snprintf(foundPath + length, sizeof foundPath - length, "%s%s", separator, info.name) < static_cast<int>(sizeof foundPath - length))
            ++found;
    }
    for (unsigned result = _dos_findfirst("*.*", _A_SUBDIR, &info); result == 0; result = _dos_findnext(&info)) {
        if ((info.attrib & _A_SUBDIR) == 0 || std::strcmp(info.name, ".") == 0 || std::strcmp(info.name, "..") == 0)
            continue;
        if (_chdir(info.name) != 0)
            continue;
        found += searchTree();
        _chdir("..");
    }
    return found;
}

double ourWalk(long& found)
{
    const auto start = std::chrono::steady_clock::now();
    _chdrive(3);
    _chdir("C:\\");
    found = searchTree();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double peerFind(const fs::path& tree)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string root = tree.string();
    char* argv[] = { const_cast<char*>("find"), const_cast<char*>(root.c_str()), const_cast<char*>("-iname"), const_cast<char*>("*.wav"), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "find", &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start find\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "find failed\n");
        std::exit(1);
    }
    return elapsed;
}

} // namespace

int main()
{
    const fs::path tree = ensureTree();
    const fs::path ini = tree.parent_path() / "platform.ini";
    std::ofstream(ini) << "[Drives]\nC=" << tree.string() << "\nZ=\n";
    setenv("OMBRELO_PLATFORM_INI", ini.c_str(), 1);
    platform::dos::reloadPlatformConfig();

    long found = 0;
    ourWalk(found);
    peerFind(tree);
    const long expected = (TopDirectories + TopDirectories * SubDirectories) * 5L;
    if (found != expected) {
        std::fprintf(stderr, "the walk found %ld files, not %ld\n", found, expected);
        return 1;
    }
    double ours = 1e300, peer = 1e300;
    for (int run = 0; run < Runs; ++run) {
        ours = std::min(ours, ourWalk(found));
        peer = std::min(peer, peerFind(tree));
    }
    std::printf("walked %ld files in %d directories\n", found, TopDirectories + TopDirectories * SubDirectories);
    std::printf("search_walk: ours=%.1fms peer=%.1fms ratio=%.2f\n", ours, peer, ours / peer);
    return 0;
}
