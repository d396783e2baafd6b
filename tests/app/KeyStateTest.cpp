// The key-state tests read the keys held at the moment of the call.
#include "app/Vx5KeyState.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(KeyState, StopKeyNeedsCommandAndPeriodTogether)
{
    QWidget widget;
    widget.show();
    CheckStopKey(); // starts tracking
    QTest::keyPress(&widget, Qt::Key_Period);
    EXPECT_FALSE(CheckStopKey());
    QTest::keyRelease(&widget, Qt::Key_Period);
    QTest::keyPress(&widget, Qt::Key_Control);
    EXPECT_TRUE(CheckCommandKey());
    EXPECT_FALSE(CheckStopKey());
    QTest::keyPress(&widget, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(CheckStopKey());
    QTest::keyRelease(&widget, Qt::Key_Period, Qt::ControlModifier);
    QTest::keyRelease(&widget, Qt::Key_Control);
    EXPECT_FALSE(CheckStopKey());
    EXPECT_FALSE(CheckShiftKey());
}
