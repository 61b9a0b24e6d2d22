// search_walk: walks a tree of 100,000 files in 10,000 directories with the
// DOS find services the way the player's search does (per directory a file
// pass for "*.wav" with the read-only mask, then a directory pass for "*.*"
// with the directory mask, entering each subdirectory with _chdir), and
// times `find DIR -iname '*.wav'` on the same tree in the same run. The tree
// is generated once below the build directory and reused. Warm cache: each
// side runs once before the timed runs, and the best of several counts.
#include "SearchWalkTree.h"

#include "dos/dos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

using namespace bench;

namespace {

constexpr int Runs = 5;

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

} // namespace

int main()
{
    const auto tree = ensureSearchTree();
    mapTreeAsDriveC(tree);

    long found = 0;
    ourWalk(found);
    timeFind(tree, "*.wav");
    const long expected = static_cast<long>(Directories) * WaveFilesPerDirectory;
    if (found != expected) {
        std::fprintf(stderr, "the walk found %ld files, not %ld\n", found, expected);
        return 1;
    }
    double ours = 1e300, peer = 1e300;
    for (int run = 0; run < Runs; ++run) {
        ours = std::min(ours, ourWalk(found));
        peer = std::min(peer, timeFind(tree, "*.wav"));
    }
    std::printf("walked %ld files in %d directories\n", found, Directories);
    std::printf("search_walk: ours=%.1fms peer=%.1fms ratio=%.2f\n", ours, peer, ours / peer);
    return 0;
}
