// Files with version blocks, private mounts and running programs for the
// installation tests.
#pragma once

#include "kernel/wintypes.h"
#include "version/VersionBlockBuilder.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace installtest {

// A library of the given version, US English in code page 1252.
platform::version::VersionInfo libraryInfo(const char* version);

// A file of some program bytes with the block in the middle, as our builds
// carry theirs; the marker makes two files of one version tell apart.
std::vector<BYTE> versionedFile(const platform::version::VersionInfo& info, const std::string& marker);

void writeBytes(const std::string& path, const std::vector<BYTE>& bytes);
std::vector<BYTE> readBytes(const std::string& path);
// Names of the files in a directory, sorted.
std::vector<std::string> listNames(const std::string& directory);

bool remountReadOnly(const std::string& directory);

// A copy of a system program, started from its place, that runs until the
// object ends.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& linuxPath);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

} // namespace installtest
