#include "NullOutput.h"

#include <thread>

namespace platform::mci {

NullOutput::NullOutput(int rate)
    : m_rate(rate)
{
}

void NullOutput::setBusy(bool busy)
{
    if (!busy)
        m_restart = true;
}

std::chrono::steady_clock::time_point NullOutput::dueTime(std::uint64_t frame) const
{
    const std::uint64_t since = frame > m_epochFrame ? frame - m_epochFrame : 0;
    return m_epoch + std::chrono::microseconds(since * 1000000 / static_cast<std::uint64_t>(m_rate));
}

bool NullOutput::write(const float*, std::size_t count)
{
    if (m_restart) {
        m_restart = false;
        m_epoch = std::chrono::steady_clock::now();
        m_epochFrame = m_written;
    }
    // Waits for the frames already written, not the new ones: at 44,100 Hz a first write of 441
    // returns at once, the second after 10 ms.
    std::this_thread::sleep_until(dueTime(m_written));
    m_written += count;
    return true;
}

std::uint64_t NullOutput::playedFrames() const
{
    if (m_restart)
        return m_written;
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_epoch).count();
    const std::uint64_t due
        = m_epochFrame + static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(m_rate) / 1000000;
    return due < m_written ? due : m_written;
}

bool NullOutput::waitPlayed(std::uint64_t frame)
{
    if (!m_restart)
        std::this_thread::sleep_until(dueTime(frame));
    return true;
}

} // namespace platform::mci
