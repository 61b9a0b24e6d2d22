// search_directory: the player's own file search, SearchDirectory, from the
// root of the 100,000-file tree for a pattern that few files match (so the
// play list's size limit never stops the walk), side by side with
// `find DIR -iname PATTERN` on the same tree. Warm cache: each side runs
// once before the timed runs, and the best of several counts.
#include "SearchWalkTree.h"

#include "FileSearch.h"

#include "dos/dos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

using namespace bench;
namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;
constexpr const char* Pattern = "*.voc";
constexpr int Matches = 10;

// A few files of their own type, in the last directories the walk reaches.
void addMatches(const fs::path& tree)
{
    char name[32];
    for (int sub = 0; sub < Matches; ++sub) {
        std::snprintf(name, sizeof name, "dir%03d/Sub%02d/cue.voc", TopDirectories - 1, sub);
        if (!fs::exists(tree / name))
            std::ofstream(tree / name) << "cue";
    }
}

double ourSearch(CString& text)
{
    text.Empty();
    const auto start = std::chrono::steady_clock::now();
    SearchDirectory("C:\\", Pattern, TRUE, &text);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int entriesOf(const CString& text)
{
    return static_cast<int>(std::count(text.view().begin(), text.view().end(), '\n'));
}

} // namespace

int main()
{
    const auto tree = ensureSearchTree();
    addMatches(tree);
    mapTreeAsDriveC(tree);

    CString text;
    ourSearch(text);
    timeFind(tree, Pattern);
    if (entriesOf(text) != Matches) {
        std::fprintf(stderr, "the search found %d files, not %d\n", entriesOf(text), Matches);
        return 1;
    }
    double ours = 1e300, peer = 1e300;
    for (int run = 0; run < Runs; ++run) {
        ours = std::min(ours, ourSearch(text));
        peer = std::min(peer, timeFind(tree, Pattern));
    }
    std::printf("searched %d directories, found %d files\n", Directories, entriesOf(text));
    std::printf("search_directory: ours=%.1fms peer=%.1fms ratio=%.2f\n", ours, peer, ours / peer);
    return 0;
}
