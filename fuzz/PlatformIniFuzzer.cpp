// platform.ini of any bytes, read as a program starts: the drive table, the
// current drive and directories, the sound output and SoundFont, the device
// table of extensions and the group server's setting. Whatever the file
// says, a drive maps to an absolute directory, the current drive is one of
// them and a device name is lower case.
#include "SoundSettings.h"
#include "base/PlatformSettings.h"
#include "dos/DosPath.h"
#include "dos/dos.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void checkDevice(std::string_view extension)
{
    const auto device = platform::mci::deviceForExtension(extension);
    if (!device)
        return;
    for (char ch : *device)
        if (ch >= 'A' && ch <= 'Z')
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Only a settings file of this run's own is written.
    if (std::getenv("OMBRELO_PLATFORM_INI") == nullptr) {
        std::fprintf(stderr, "fuzz: OMBRELO_PLATFORM_INI names no settings file of this run's own\n");
        std::abort();
    }
    std::ofstream(platform::base::platformIniPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::dos::reloadDrives();

    char directory[260];
    bool anyDrive = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto root = platform::dos::resolveDosPath(std::string(1, letter) + ":\\");
        if (!root)
            continue;
        anyDrive = true;
        if (root->linuxPath.empty() || root->linuxPath.front() != '/')
            std::abort();
        _getdcwd(letter - 'A' + 1, directory, sizeof directory);
    }
    if (anyDrive && !platform::dos::resolveDosPath(std::string(1, static_cast<char>('A' + _getdrive() - 1)) + ":"))
        std::abort();
    _getcwd(directory, sizeof directory);

    platform::mci::outputSetting();
    platform::mci::soundFontSetting();
    for (const char* extension : { "wav", "MID", "rmi", "omb", "" })
        checkDevice(extension);
    for (const auto& [key, value] : platform::base::platformSection("mci extensions"))
        checkDevice(key);
    platform::base::platformSetting("Shell", "progman", "");
    return 0;
}
