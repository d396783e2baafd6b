/*
 * Exercises a center that passes named notifications to callbacks. Most tests build their own
 * center, register lambdas under a name and a receiver QObject, post, and compare what the lambdas
 * recorded as soon as post returns, so delivery has to be synchronous. The receiver stands for the
 * registration: removal goes by it, and its destruction ends the observation. Three tests change
 * the observers or post again from inside a callback.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenterTest, DeliversByNameWithSenderAndUserInfo)
{
    NotificationCenter center;
    QObject receiver;
    QObject sender;
    QStringList seen;
    center.addObserver("EncodingsListChanged", &receiver, [&](const Notification &n) {
        seen << n.name;
        // Checked only on delivery, so it is the list of names compared at the end that proves the
        // callback was reached.
        EXPECT_EQ(n.sender, &sender);
        EXPECT_EQ(n.userInfo.value("count").toInt(), 3);
    });
    center.post("EncodingsListChanged", &sender, {{"count", 3}});
    center.post("SomethingElse", &sender, {{"count", 3}});
    EXPECT_EQ(seen, QStringList{"EncodingsListChanged"});
}

TEST(NotificationCenterTest, SenderFilterAndEmptyNameObservesAll)
{
    NotificationCenter center;
    QObject receiver;
    QObject wanted;
    QObject other;
    int fromWanted = 0;
    int all = 0;
    center.addObserver(
        "N", &receiver, [&](const Notification &) { ++fromWanted; }, &wanted);
    center.addObserver(QString(), &receiver, [&](const Notification &) { ++all; });
    center.post("N", &other);
    center.post("N", &wanted);
    center.post("M");
    // Of the three posts only the second has both the name and the wanted sender. The empty name
    // takes all three, including M, which has no sender.
    EXPECT_EQ(fromWanted, 1);
    EXPECT_EQ(all, 3);
}

TEST(NotificationCenterTest, ObserverGoesAwayWithItsReceiver)
{
    NotificationCenter center;
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    center.addObserver("N", receiver.get(), [&](const Notification &) { ++calls; });
    center.post("N");
    receiver.reset();
    center.post("N");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenterTest, RemoveByReceiverAndName)
{
    NotificationCenter center;
    QObject receiver;
    QStringList seen;
    center.addObserver("A", &receiver, [&](const Notification &n) { seen << n.name; });
    center.addObserver("B", &receiver, [&](const Notification &n) { seen << n.name; });
    center.removeObserver(&receiver, "A");
    center.post("A");
    center.post("B");
    center.removeObserver(&receiver);
    center.post("B");
    EXPECT_EQ(seen, QStringList{"B"});
}

TEST(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersDuringDelivery)
{
    NotificationCenter center;
    QObject first;
    QObject second;
    auto third = std::make_unique<QObject>();
    QStringList calls;
    // This callback removes its own observer and a later one, and destroys the receiver of
    // another, while post is still delivering. Neither of the later two may then be called, in
    // this post or in the next.
    center.addObserver("N", &first, [&](const Notification &) {
        calls << "first";
        center.removeObserver(&first);
        center.removeObserver(&second);
        third.reset(); // destroyed while the notification is being delivered
    });
    center.addObserver("N", &second, [&](const Notification &) { calls << "second"; });
    center.addObserver("N", third.get(), [&](const Notification &) { calls << "third"; });
    center.post("N");
    center.post("N");
    EXPECT_EQ(calls, QStringList{"first"});
    EXPECT_EQ(center.observerCount("N"), 0);
}

TEST(NotificationCenterTest, ObserversAddedDuringDeliveryWaitForTheNextPost)
{
    NotificationCenter center;
    QObject receiver;
    int late = 0;
    center.addObserver("N", &receiver, [&](const Notification &) {
        // True only in the first post: by the second there are two observers, so just one late
        // callback is added and late ends at 1.
        if (center.observerCount("N") == 1)
            center.addObserver("N", &receiver, [&](const Notification &) { ++late; });
    });
    center.post("N");
    EXPECT_EQ(late, 0);
    center.post("N");
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenterTest, NestedPostsDeliver)
{
    NotificationCenter center;
    QObject receiver;
    QStringList seen;
    center.addObserver("Outer", &receiver, [&](const Notification &) {
        seen << "outer";
        center.post("Inner");
    });
    center.addObserver("Inner", &receiver, [&](const Notification &) { seen << "inner"; });
    center.post("Outer");
    EXPECT_EQ(seen, (QStringList{"outer", "inner"}));
}

TEST(NotificationCenterTest, DefaultCenterIsOneObject)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}
