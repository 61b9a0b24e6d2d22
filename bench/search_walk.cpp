// search_walk: walks a tree of 100,000 files in 10,000 directories with the
// DOS find services the way the player's search does (per directory a file
// pass for "*.wav" with the read-only mask, then a directory pass for "*.*"
// with the directory mask, entering each subdirectory with _chdir), and
// times `find DIR -iname '*.wav'` on the same tree in the same run. The same
// on trees of 10,000 and 1,000,000 files shows how the cost grows, as time
// per file; the 1,000,000-file tree is made for the run and removed after
// it. Warm cache: each side runs once before the timed runs, and the best
// of several counts. Each file holds its own name, so every file record's
// size is checked, and its attributes.
#include "SearchWalkTree.h"

#include "dos/dos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace bench;

namespace {

constexpr int Runs = 5;

// The player's walk of the current directory: files first, then each
// subdirectory depth first. Builds every found path, and counts the files
// whose record is right.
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
        const bool right = info.size == std::strlen(info.name) && info.attrib == _A_NORMAL;
        if (right
            && std::snprintf(foundPath + length, sizeof foundPath - length, "%s%s", separator, info.name)
                < static_cast<int>(sizeof foundPath - length))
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

struct Figures {
    double ours;
    double peer;
};

// Walks the tree of that many top directories; exits when a walk goes wrong.
Figures measure(int topDirectories)
{
    const auto tree = ensureSearchTree(topDirectories);
    mapTreeAsDriveC(tree);
    long found = 0;
    ourWalk(found);
    timeFind(tree, "*.wav");
    const long expected = static_cast<long>(directoriesOf(topDirectories)) * WaveFilesPerDirectory;
    if (found != expected) {
        std::fprintf(stderr, "the walk found %ld files, not %ld\n", found, expected);
        std::exit(1);
    }
    Figures best { 1e300, 1e300 };
    for (int run = 0; run < Runs; ++run) {
        best.ours = std::min(best.ours, ourWalk(found));
        best.peer = std::min(best.peer, timeFind(tree, "*.wav"));
    }
    const long files = static_cast<long>(directoriesOf(topDirectories)) * FilesPerDirectory;
    std::printf("%8ld files in %6d directories: ours=%.1fms (%.2fus a file) peer=%.1fms (%.2fus a file) ratio=%.2f\n",
        files, directoriesOf(topDirectories), best.ours, 1000 * best.ours / files, best.peer, 1000 * best.peer / files,
        best.ours / best.peer);
    return best;
}

} // namespace

// With an argument, only the 100,000-file tree is walked (search_walk
// quick), for repeated runs.
int main(int argc, char**)
{
    if (argc == 1) {
        measure(TopDirectories / 10);
        measure(TopDirectories * 10);
        removeSearchTree(TopDirectories * 10);
    }
    const Figures figures = measure(TopDirectories);
    std::printf(
        "search_walk: ours=%.1fms peer=%.1fms ratio=%.2f\n", figures.ours, figures.peer, figures.ours / figures.peer);
    return 0;
}
