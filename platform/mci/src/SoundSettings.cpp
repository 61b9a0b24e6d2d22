#include "SoundSettings.h"

#include "base/PlatformSettings.h"
#include "base/ascii.h"

#include <sys/stat.h>

namespace platform::mci {
namespace {

bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

OutputSetting outputSetting()
{
    const std::string value = base::platformSetting("Sound", "output", "device");
    if (base::toLower(value.substr(0, 5)) == "file:")
        return { OutputKind::File, value.substr(5) };
    if (base::toLower(value) == "null")
        return { OutputKind::Null, {} };
    return { OutputKind::Device, {} };
}

std::string soundFontSetting()
{
    if (auto configured = base::platformSetting("Sound", "soundfont"); configured && !configured->empty())
        return *configured;
    for (const char* candidate : { "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
             "/usr/share/sounds/sf2/FluidR3_GM.sf2" })
        if (isFile(candidate))
            return candidate;
    return {};
}

std::optional<std::string> deviceForExtension(std::string_view extension)
{
    const std::string wanted = base::toLower(extension);
    for (const auto& [key, value] : base::platformSection("mci extensions"))
        if (base::toLower(key) == wanted)
            return base::toLower(value);
    if (wanted == "wav")
        return "waveaudio";
    if (wanted == "mid" || wanted == "rmi")
        return "sequencer";
    return std::nullopt;
}

} // namespace platform::mci
