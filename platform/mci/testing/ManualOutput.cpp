#include "ManualOutput.h"

#include <algorithm>

namespace platform::mci {

ManualOutput::ManualOutput(int rate)
    : m_rate(rate)
{
}

std::size_t ManualOutput::waitWritable(std::size_t frames)
{
    std::unique_lock lock(m_mutex);
    if (m_credit == 0) {
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_credit > 0 || m_interrupted; });
        m_waiting = false;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(frames, m_credit));
}

bool ManualOutput::write(const float*, std::size_t count)
{
    std::lock_guard lock(m_mutex);
    // All or nothing: with 100 frames of credit, a write of 101 takes none.
    if (m_interrupted || count > m_credit)
        return false;
    m_credit -= count;
    m_played += count;
    return true;
}

std::uint64_t ManualOutput::playedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_played;
}

void ManualOutput::setBusy(bool busy)
{
    std::lock_guard lock(m_mutex);
    m_busy = busy;
    if (!busy)
        m_credit = 0; // time passes in silence when nothing plays
    m_changed.notify_all();
}

void ManualOutput::interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
}

void ManualOutput::advance(std::uint64_t frames)
{
    std::unique_lock lock(m_mutex);
    if (!m_busy)
        return;
    m_credit += frames;
    m_changed.notify_all();
    // Credit at zero is not enough, since the mixer may still be finishing that block; m_waiting
    // shows that it came back for more.
    m_changed.wait(lock, [&] { return !m_busy || m_interrupted || (m_credit == 0 && m_waiting); });
}

} // namespace platform::mci
