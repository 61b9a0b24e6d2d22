#include "TempoMap.h"

#include <algorithm>

namespace platform::mci {

TempoMap::TempoMap(std::uint32_t unitsPerTick)
{
    m_segments.push_back({ 0, unitsPerTick, 0 });
}

void TempoMap::addChange(std::uint64_t tick, std::uint32_t unitsPerTick)
{
    m_segments.push_back({ tick, unitsPerTick, 0 });
}

void TempoMap::finish()
{
    // The initial default stays first: a change at tick 0 follows it and wins.
    std::stable_sort(
        m_segments.begin() + 1, m_segments.end(), [](const Segment& a, const Segment& b) { return a.tick < b.tick; });
    for (std::size_t i = 1; i < m_segments.size(); ++i) {
        const Segment& previous = m_segments[i - 1];
        m_segments[i].start
            = previous.start + static_cast<ScaledTime>(m_segments[i].tick - previous.tick) * previous.unitsPerTick;
    }
}

ScaledTime TempoMap::timeAt(std::uint64_t tick) const
{
    // The last segment that starts at or before the tick.
    auto it = std::upper_bound(
        m_segments.begin(), m_segments.end(), tick, [](std::uint64_t t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *(it - 1);
    return segment.start + static_cast<ScaledTime>(tick - segment.tick) * segment.unitsPerTick;
}

} // namespace platform::mci
