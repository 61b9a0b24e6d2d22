// The MIDI file reader on any bytes: parse (which merges the tracks), then
// walk every event through the tempo map as playback does.
#include "MidiMessages.h"
#include "MidiSong.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto song = platform::mci::MidiSong::parse(std::vector<std::uint8_t>(data, data + size));
    if (!song)
        return 0;
    volatile std::uint32_t sink = song->lengthMilliseconds();
    for (const auto& section : song->sections()) {
        for (const auto& event : section.events) {
            sink = static_cast<std::uint32_t>(section.tempo.timeAt(event.tick));
            if (event.status == platform::mci::midi::kSysEx)
                sink = static_cast<std::uint32_t>(song->sysexData(event).size());
        }
    }
    (void)sink;
    return 0;
}
