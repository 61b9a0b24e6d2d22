#include "SearchWalkTree.h"

#include "dos/DosPath.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace bench {
namespace {

// Five names a row, as in a directory listing.
// clang-format off
const char* const fileNames[FilesPerDirectory] = {
    "take1.wav", "TAKE2.WAV", "Take3.Wav", "loop4.wav", "ding5.wav",
    "song1.mid", "song2.MID", "notes.txt", "cover.jpg", "readme",
};
// clang-format on

void writeFiles(const fs::path& directory)
{
    for (const char* name : fileNames)
        std::ofstream(directory / name) << name;
}

fs::path baseOf(int topDirectories)
{
    // The 100,000-file tree keeps the name it always had.
    const fs::path data(OMBRELO_BENCH_DATA_DIR);
    if (topDirectories == TopDirectories)
        return data / "search-walk";
    // Ten top directories hold 10 * 100 * 10 files, giving "search-walk-10000".
    return data / ("search-walk-" + std::to_string(directoriesOf(topDirectories) * FilesPerDirectory));
}

} // namespace

fs::path ensureSearchTree(int topDirectories)
{
    const fs::path base = baseOf(topDirectories);
    const fs::path tree = base / "tree";
    // The marker is written last, so a tree from an interrupted run lacks it and is rebuilt from
    // nothing. It records no contents: after a change to fileNames, an existing tree is still
    // reused until deleted.
    if (fs::exists(base / "complete"))
        return tree;
    fs::remove_all(base);
    char name[32];
    for (int top = 0; top < topDirectories; ++top) {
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

void removeSearchTree(int topDirectories)
{
    fs::remove_all(baseOf(topDirectories));
}

void mapTreeAsDriveC(const fs::path& tree)
{
    const fs::path ini = tree.parent_path() / "platform.ini";
    std::ofstream(ini) << "[Drives]\nC=" << tree.string() << "\nZ=\n";
    setenv("OMBRELO_PLATFORM_INI", ini.c_str(), 1);
    platform::dos::reloadDrives();
}

double timeFind(const fs::path& tree, const char* pattern)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string root = tree.string();
    char* argv[] = { const_cast<char*>("find"), const_cast<char*>(root.c_str()), const_cast<char*>("-iname"),
        const_cast<char*>(pattern), nullptr };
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

} // namespace bench
