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

bool NullOutput::write(const float*, std::size_t count)
{
    if (m_restart) {
        m_restart = false;
        m_epoch = std::chrono::steady_clock::now();
        m_epochFrame = m_written;
    }
    m_written += count;
    // Return once the previous frames are heard, so one write is queued.
    const auto due = m_epoch + std::chrono::microseconds((m_written - count - m_epochFrame) * 1000000 / static_cast<std::uint64_t>(m_rate));
    std::this_thread::sleep_until(due);
    return true;
}

} // namespace platform::mci
