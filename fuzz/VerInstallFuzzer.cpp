// The installer's destination holds a file of any bytes, an older copy or
// anything else, when a library is installed over it with its version
// check. Whatever the file, the installation ends in one of three ways and
// leaves nothing half-done: installed (the destination is the new file and
// nothing else is left), refused by the version check (the old file
// untouched and the new one waiting under the temporary name given, which a
// forced installation then puts in place), or failed (the old file untouched
// and no temporary file left).
#include "dos/testing/TempDrives.h"
#include "version/VersionBlockBuilder.h"
#include "version/ver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

// A library of version 2.0.0.0, US English in code page 1252, amid other bytes.
Bytes newLibrary()
{
    platform::version::VersionInfo info;
    info.fileVersionMS = info.productVersionMS = 0x00020000;
    info.fileType = VFT_DLL;
    info.stringTables.push_back({ "040904E4", { { "FileVersion", "2.0.0.0" } } });
    info.translations.emplace_back(0x0409, 1252);
    const auto built = platform::version::buildVersionBlock(info);
    if (!built)
        std::abort();
    const Bytes& block = built.value();
    Bytes bytes;
    bytes.reserve(64 + block.size());
    bytes.resize(64, 0x90);
    for (const BYTE byte : block)
        bytes.push_back(byte);
    return bytes;
}

struct Disk {
    platform::dos::testing::TempDrives drives { "CD" };
    Bytes library = newLibrary();
    fs::path source = drives.linuxPath('D', "LIB.DLL");
    fs::path destination = drives.root('C') + "/LIB.DLL";

    Disk() { writeBytes(source, library); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Disk disk;
    for (const auto& entry : fs::directory_iterator(disk.drives.root('C')))
        fs::remove_all(entry.path());
    const Bytes old(data, data + size);
    writeBytes(disk.destination, old);

    char szTmpFile[260] = "";
    UINT uTmpFileLen = sizeof szTmpFile;
    const DWORD result = VerInstallFile(0, "LIB.DLL", "LIB.DLL", "D:\\", "C:\\", "C:\\", szTmpFile, &uTmpFileLen);
    const auto names = namesIn(disk.drives.root('C'));
    if (result == 0) {
        if (readBytes(disk.destination) != disk.library || names.size() != 1)
            std::abort();
        return 0;
    }
    if (readBytes(disk.destination) != old)
        std::abort();
    if ((result & VIF_TEMPFILE) == 0) {
        if (names.size() != 1)
            std::abort();
        return 0;
    }
    // Refused by the check: the new file waits under its temporary name, and
    // forcing puts that very copy in place.
    if (names.size() != 2 || readBytes(fs::path(disk.drives.root('C')) / szTmpFile) != disk.library)
        std::abort();
    char szUnused[260] = "";
    UINT uUnusedLen = sizeof szUnused;
    if (VerInstallFile(VIFF_FORCEINSTALL, szTmpFile, "LIB.DLL", "C:\\", "C:\\", "C:\\", szUnused, &uUnusedLen) != 0)
        std::abort();
    if (readBytes(disk.destination) != disk.library || namesIn(disk.drives.root('C')).size() != 1)
        std::abort();
    return 0;
}
