// The player's profile of any bytes, read as at start-up: the recent-file
// list is loaded from it and the File menu shows it; then a file opened
// goes to the top of the list, and its entries stay distinct.
#include "PlayerRun.h"

#include "base/ascii.h"
#include "dos/DosPath.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlayerRun& player = PlayerRun::get();
    const auto profile = platform::dos::resolveDosPath(player.app.m_pszProfileName);
    if (!profile)
        std::abort();
    std::ofstream(profile->linuxPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    player.app.LoadStdProfileSettings();
    player.run.ProcessMessages();
    player.run.Idle();
    player.app.AddToRecentFileList("C:\\FUZZ.OMB");
    player.run.ProcessMessages();
    player.run.Idle();

    if (player.app.GetRecentFile(0) != "C:\\FUZZ.OMB")
        std::abort();
    for (int i = 0; !player.app.GetRecentFile(i).IsEmpty(); ++i)
        for (int j = 0; j < i; ++j)
            if (platform::base::equalsNoCase(player.app.GetRecentFile(i).view(), player.app.GetRecentFile(j).view()))
                std::abort();
    return 0;
}
