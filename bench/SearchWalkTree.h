// The trees the search benchmarks walk: per top directory 99
// subdirectories, and ten files in each directory, half of them *.wav. The
// 100,000-file tree (100 top directories, 10,000 directories) is the one
// both benchmarks compare on; search_walk also walks one of 10,000 and one
// of 1,000,000 files to show how the cost grows. Each is generated below
// the build directory, and reused unless removed; it is mapped as drive
// C:. The peer is `find DIR -iname PATTERN` on the same tree, started as a
// process whose output is discarded.
#pragma once

#include <filesystem>

namespace bench {

constexpr int SubDirectories = 99;
constexpr int FilesPerDirectory = 10;
constexpr int WaveFilesPerDirectory = 5;
constexpr int TopDirectories = 100; // of the 100,000-file tree

constexpr int directoriesOf(int topDirectories)
{
    return topDirectories * (1 + SubDirectories);
}
constexpr int Directories = directoriesOf(TopDirectories);

// Builds the tree of that many top directories unless a complete one is
// there from an earlier run.
std::filesystem::path ensureSearchTree(int topDirectories = TopDirectories);
// Removes it.
void removeSearchTree(int topDirectories);
// Makes the tree drive C: of this process (and nothing else mapped but Z:).
void mapTreeAsDriveC(const std::filesystem::path& tree);
// Milliseconds that find takes to list the matches; exits on failure.
double timeFind(const std::filesystem::path& tree, const char* pattern);

} // namespace bench
