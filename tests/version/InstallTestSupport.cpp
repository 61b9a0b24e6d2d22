#include "InstallTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace installtest {

platform::version::VersionInfo libraryInfo(const char* version)
{
    platform::version::VersionInfo info;
    EXPECT_TRUE(platform::version::parseVersionQuad(version, info.fileVersionMS, info.fileVersionLS));
    info.productVersionMS = info.fileVersionMS;
    info.productVersionLS = info.fileVersionLS;
    info.fileType = VFT_DLL;
    info.stringTables.push_back({ "040904E4", { { "FileVersion", version } } });
    info.translations.emplace_back(0x0409, 1252);
    return info;
}

std::vector<BYTE> versionedFile(const platform::version::VersionInfo& info, const std::string& marker)
{
    const auto built = platform::version::buildVersionBlock(info);
    EXPECT_TRUE(built) << built.error().describe();
    const std::vector<BYTE> block = built ? built.value() : std::vector<BYTE> {};
    std::vector<BYTE> bytes;
    bytes.reserve(100 + block.size() + marker.size());
    bytes.resize(100, 0x90);
    for (const BYTE byte : block)
        bytes.push_back(byte);
    for (const char c : marker)
        bytes.push_back(static_cast<BYTE>(c));
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<BYTE> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> listNames(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool remountReadOnly(const std::string& directory)
{
    // A bind remount changes the flags of an existing mount point, so the directory is first bound
    // onto itself. The first call cannot also set read-only, because a new bind mount ignores that
    // flag.
    return ::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

RunningProgram::RunningProgram(const std::string& linuxPath)
{
    char* argv[] = { const_cast<char*>(linuxPath.c_str()), const_cast<char*>("60"), nullptr };
    if (::posix_spawn(&m_pid, linuxPath.c_str(), nullptr, nullptr, argv, environ) != 0) {
        // The pid is unspecified after a failed spawn, so it goes back to the value that running()
        // reports as false.
        m_pid = -1;
        return;
    }
    // Running once the kernel shows the program as the process's own.
    const std::string exe = "/proc/" + std::to_string(m_pid) + "/exe";
    // Polls up to 200 times, 10 ms apart, about two seconds in all. The error code keeps a failed
    // lookup from throwing.
    for (int i = 0; i < 200; ++i) {
        std::error_code error;
        if (std::filesystem::equivalent(exe, linuxPath, error))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RunningProgram::~RunningProgram()
{
    // The guard matters because kill with pid -1 would signal every process it may reach. Waiting
    // afterwards reaps the child, so no zombie remains.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace installtest
