// Converts MIDI ticks into exact time. Time is kept in "scaled units": one
// microsecond is `scale` units (the song's division), so a tick at a tempo of
// T microseconds a quarter note is exactly T units and no rounding builds up
// over tempo changes.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::mci {

using ScaledTime = unsigned __int128;

class TempoMap {
public:
    // unitsPerTick: the tempo in force from tick 0 (500000 for 120 beats a
    // minute on a ticks-per-quarter song, fixed for SMPTE songs).
    explicit TempoMap(std::uint32_t unitsPerTick = 500000);

    // Tempo changes may be added in any order; equal ticks keep their order.
    void addChange(std::uint64_t tick, std::uint32_t unitsPerTick);
    void finish();

    ScaledTime timeAt(std::uint64_t tick) const;

private:
    struct Segment {
        std::uint64_t tick;
        std::uint32_t unitsPerTick;
        ScaledTime start;
    };
    std::vector<Segment> m_segments;
};

} // namespace platform::mci
