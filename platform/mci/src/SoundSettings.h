// The sound settings of platform.ini: [Sound] output= (device, null or
// file:PATH) and soundfont=, and the [mci extensions] table that names the
// device for a file extension.
#pragma once

#include "Driver.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::mci {

OutputSetting outputSetting();
// The SoundFont to load: the configured one, else the first default GM font
// installed. Empty when there is none.
std::string soundFontSetting();
// The device name ("waveaudio", "sequencer"...) for an extension without
// its dot, in any case; nothing when the table has no entry.
std::optional<std::string> deviceForExtension(std::string_view extension);

} // namespace platform::mci
