// Paths in play lists and dialogs are outside input. Whatever the text, the
// DOS services fail cleanly or give a result that fits the caller's buffer.
#include "dos/DosPath.h"
#include "dos/testing/TempDrives.h"
#include "dos/dos.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

platform::dos::testing::TempDrives& drives()
{
    static platform::dos::testing::TempDrives instance = [] { return platform::dos::testing::TempDrives("CD"); }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::filesystem::create_directories(drives().linuxPath('C', "Dir/Sub"));
    std::filesystem::create_directories(drives().linuxPath('D', "x"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the caller's buffer size; the rest is the path.
    const std::size_t bufferSize = data[0];
    const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    if (path.find('\0') != std::string::npos)
        return 0;

    std::vector<char> buffer(bufferSize + 1, '#');
    if (char* full = _fullpath(buffer.data(), path.c_str(), bufferSize)) {
        if (std::strlen(full) + 1 > bufferSize)
            std::abort();
    }
    if (buffer[bufferSize] != '#')
        std::abort();

    static_cast<void>(platform::dos::resolveDosPath(path)); // only that it holds
    find_t info;
    if (_dos_findfirst(path.c_str(), _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &info) == 0) {
        while (_dos_findnext(&info) == 0) {}
    }
    _dos_findclose(&info);

    if (_chdir(path.c_str()) == 0) {
        char cwd[260];
        if (_getcwd(cwd, static_cast<int>(bufferSize > 0 ? bufferSize : 1)) != nullptr
            && std::strlen(cwd) + 1 > bufferSize)
            std::abort();
    }
    _chdrive(3);
    _chdir("C:\\");
    _chdir("D:\\");
    return 0;
}
