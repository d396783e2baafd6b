// A second start hands its files to the editor that owns the session-bus name.
#include "app/Vx5SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(SingleInstance, SecondStartHandsItsFilesToTheFirst)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    const QString name = QStringLiteral("org.vellox.VelloxXTest%1").arg(getpid());
    Vx5SingleInstance first(name);
    ASSERT_TRUE(first.becomePrimary());
    QSignalSpy opened(&first, &Vx5SingleInstance::openRequested);

    // The second start has a connection of its own, as another process would.
    const QDBusConnection otherConnection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    Vx5SingleInstance second(name, otherConnection);
    EXPECT_FALSE(second.becomePrimary());
    EXPECT_TRUE(second.handOver({QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/c.txt")}));
    // The call is answered first; the files open once the answer is out.
    ASSERT_TRUE(opened.count() == 1 || opened.wait());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toStringList(),
              (QStringList{QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/c.txt")}));
}

TEST(SingleInstance, HandOverFailsWhenNobodyOwnsTheName)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    Vx5SingleInstance lonely(QStringLiteral("org.vellox.VelloxXNobody%1").arg(getpid()));
    EXPECT_FALSE(lonely.handOver({QStringLiteral("/tmp/x.txt")}));
}
