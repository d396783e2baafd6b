/*
 * Checks a clock whose mode is shared by the whole process, so a test that switches it to manual
 * switches it back before it ends, and the next test reads system time again.
 */
#include "platform/TickClock.h"

#include <gtest/gtest.h>

using platform::TickClock;

TEST(TickClockTest, ManualClockMovesOnlyWhenTold)
{
    TickClock::setManual(true);
    TickClock::set(1000);
    EXPECT_EQ(TickClock::ticks(), 1000u);
    TickClock::advance(60);
    EXPECT_EQ(TickClock::ticks(), 1060u);
    TickClock::setManual(false);
    EXPECT_FALSE(TickClock::isManual());
}

TEST(TickClockTest, SystemClockNeverGoesBack)
{
    const quint64 first = TickClock::ticks();
    EXPECT_GE(TickClock::ticks(), first);
    EXPECT_GT(first, 0u);
}

TEST(TickClockTest, SwitchingToManualStartsFromTheCurrentTime)
{
    const quint64 before = TickClock::ticks();
    TickClock::setManual(true);
    EXPECT_GE(TickClock::ticks(), before);
    TickClock::setManual(false);
}
