// The live keyboard answer: keys held in a private X server (through XTest) are seen at once,
// without any key event being delivered. Skipped where no Xvfb is installed.
#include "platform/X11Keyboard.h"

#include "support/PrivateXServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint32_t kPeriod = 0x2e;
constexpr uint32_t kControlL = 0xffe3;

// True once the condition holds: the server takes faked input and the cached reply ages.
bool eventually(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        if (condition())
            return true;
        QThread::msleep(5);
    }
    return false;
}

TEST(X11Keyboard, SeesThePeriodHeldDownAndLetGo)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    platform::X11Keyboard keyboard(server.connection());
    EXPECT_FALSE(keyboard.isKeysymDown(kPeriod));
    ASSERT_TRUE(server.fakeKey(kControlL, true));
    ASSERT_TRUE(server.fakeKey(kPeriod, true));
    EXPECT_TRUE(eventually([&] { return keyboard.isKeysymDown(kPeriod); }));
    EXPECT_TRUE(keyboard.isKeysymDown(kControlL));
    server.fakeKey(kPeriod, false);
    server.fakeKey(kControlL, false);
    EXPECT_TRUE(eventually([&] { return !keyboard.isKeysymDown(kPeriod); }));
}

TEST(X11Keyboard, AsksTheServerAtMostEveryTwentyMilliseconds)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    platform::X11Keyboard keyboard(server.connection());
    for (int i = 0; i < 200; ++i)
        keyboard.isKeysymDown(kPeriod);
    EXPECT_GE(keyboard.queryCount(), 1);
    EXPECT_LT(keyboard.queryCount(), 200);
}

TEST(X11Keyboard, WithoutAConnectionNothingIsDown)
{
    platform::X11Keyboard keyboard(nullptr);
    EXPECT_FALSE(keyboard.isKeysymDown(kPeriod));
    EXPECT_EQ(keyboard.queryCount(), 0);
}

} // namespace
