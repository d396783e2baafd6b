#include "platform/TickClock.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
std::atomic<bool> gManual{false};
std::atomic<quint64> gManualTicks{0};

quint64 monotonicTicks()
{
    // steady_clock counts from boot on Linux, like the system tick count it stands in for.
    using Ticks = std::chrono::duration<quint64, std::ratio<1, 60>>;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<Ticks>(now).count();
}
} // namespace

quint64 TickClock::ticks()
{
    return gManual ? gManualTicks.load() : monotonicTicks();
}

void TickClock::setManual(bool manual)
{
    if (manual && !gManual)
        gManualTicks = monotonicTicks();
    gManual = manual;
}

bool TickClock::isManual()
{
    return gManual;
}

void TickClock::advance(quint64 ticks)
{
    if (gManual)
        gManualTicks += ticks;
}

void TickClock::set(quint64 ticks)
{
    if (gManual)
        gManualTicks = ticks;
}

} // namespace platform
