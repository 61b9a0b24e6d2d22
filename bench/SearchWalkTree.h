// The tree both search benchmarks walk: 100,000 files in 10,000
// directories, generated once below the build directory and reused, and
// mapped as drive C:. The peer is `find DIR -iname PATTERN` on the same
// tree, started as a process whose output is discarded.
#pragma once

#include <filesystem>

namespace bench {

constexpr int TopDirectories = 100;
constexpr int SubDirectories = 99;  // 100 + 100 * 99 = 10,000 directories
constexpr int Directories = TopDirectories + TopDirectories * SubDirectories;
constexpr int FilesPerDirectory = 10;  // 100,000 files, half of them *.wav
constexpr int WaveFilesPerDirectory = 5;

// Builds the tree unless a complete one is there from an earlier run.
std::filesystem::path ensureSearchTree();
// Makes the tree drive C: of this process (and nothing else mapped but Z:).
void mapTreeAsDriveC(const std::filesystem::path& tree);
// Milliseconds that find takes to list the matches; exits on failure.
double timeFind(const std::filesystem::path& tree, const char* pattern);

} // namespace bench
