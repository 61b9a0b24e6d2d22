#include "base/SessionEnd.h"

#include <atomic>

namespace platform::base {
namespace {

std::atomic<bool> g_sessionEndRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

} // namespace

void requestSessionEnd() noexcept
{
    g_sessionEndRequested.store(true, std::memory_order_relaxed);
}

bool sessionEndRequested() noexcept
{
    return g_sessionEndRequested.load(std::memory_order_relaxed);
}

} // namespace platform::base
