// The system tick count in 1/60 s for key timing, from the monotonic clock. Tests switch it to
// manual and move it themselves.
#pragma once

#include <QtGlobal>

namespace platform {

class TickClock
{
public:
    static quint64 ticks();

    static void setManual(bool manual);
    static bool isManual();
    // Only in manual mode.
    static void advance(quint64 ticks);
    static void set(quint64 ticks);
};

} // namespace platform
