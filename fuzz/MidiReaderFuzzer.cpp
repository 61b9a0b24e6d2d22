// The MIDI file reader on any bytes: parse, then walk every event through
// the tempo map as playback does.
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
    song->loadEvents();
    for (const auto& section : song->sections()) {
        for (std::size_t index : section.tracks) {
            for (const auto& event : song->tracks()[index].events) {
                sink = static_cast<std::uint32_t>(section.tempo.timeAt(event.tick));
                if (event.status == 0xF0)
                    sink = static_cast<std::uint32_t>(song->sysexData(event).size());
            }
        }
    }
    (void)sink;
    return 0;
}
