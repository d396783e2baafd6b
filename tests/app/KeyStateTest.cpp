// The key-state tests read the keys held at the moment of the call.
#include "platform/Vx5KeyState.h"

#include "support/PrivateXServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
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

// Under X11 the stop key is asked of the server: Ctrl+period held down while no event is
// delivered (as in a long loop) still stops. The check runs in a child on a private server.
TEST(KeyState, StopKeyHeldInTheServerIsSeenWithoutEvents)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    const QString child = QStringLiteral("KeyState.ChildOnX11");
    EXPECT_EQ(server.runTestOnDisplay(child, {QStringLiteral("VX_EXPECT_STOP_KEY=0")}), 0);
    ASSERT_TRUE(server.fakeKey(0xffe3, true)); // Control_L
    ASSERT_TRUE(server.fakeKey(0x2e, true));   // period
    EXPECT_EQ(server.runTestOnDisplay(child, {QStringLiteral("VX_EXPECT_STOP_KEY=1")}), 0);
    server.fakeKey(0x2e, false);
    server.fakeKey(0xffe3, false);
}

TEST(KeyState, ChildOnX11)
{
    const QByteArray expected = qgetenv("VX_EXPECT_STOP_KEY");
    if (expected.isEmpty())
        GTEST_SKIP() << "runs as the child of StopKeyHeldInTheServerIsSeenWithoutEvents";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(CheckStopKey(), expected == "1");
}
