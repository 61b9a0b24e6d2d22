#include "dos/testing/TempDrives.h"

#include "dos/DosPath.h"
#include "base/ascii.h"
#include "dos/dos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace platform::dos::testing {

TempDrives::TempDrives(std::string_view letters, std::string_view extraIni)
{
    if (const char* saved = std::getenv("OMBRELO_PLATFORM_INI")) {
        m_hadIni = true;
        m_savedIni = saved;
    }
    std::string pattern = (std::filesystem::current_path() / "drives-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create temporary drives in " + pattern);
    m_base = pattern;

    std::string ini = "[Drives]\r\n";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const bool mapped
            = std::string_view(base::toLower(letters)).find(base::asciiLower(letter)) != std::string_view::npos;
        ini += std::string(1, letter) + "=" + (mapped ? root(letter) : "") + "\r\n";
        if (mapped)
            std::filesystem::create_directory(root(letter));
    }
    ini += extraIni;
    std::ofstream(iniPath(), std::ios::binary) << ini;
    ::setenv("OMBRELO_PLATFORM_INI", iniPath().c_str(), 1);
    reloadDrives();
    if (!letters.empty())
        _chdrive(driveNumber(letters.front()));
}

TempDrives::~TempDrives()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
    if (m_hadIni)
        ::setenv("OMBRELO_PLATFORM_INI", m_savedIni.c_str(), 1);
    else
        ::unsetenv("OMBRELO_PLATFORM_INI");
    reloadDrives();
}

std::string TempDrives::root(char letter) const
{
    return m_base + "/" + std::string(1, base::asciiUpper(letter));
}

std::string TempDrives::linuxPath(char letter, std::string_view relative) const
{
    return root(letter) + "/" + std::string(relative);
}

} // namespace platform::dos::testing
