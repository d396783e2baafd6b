/*
 * Checks how Vx5EncodingManager keeps its list of enabled encodings in UserDefaults and announces
 * changes. The fixture gives each test its own defaults file in a temporary directory, registers
 * the factory values and counts the "EncodingsListChanged" notifications. An accepted change is
 * expected to update the list, post once and ask the checklist to refresh.
 */
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/EncodingNumbersInTests.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class EncodingManagerTest : public ::testing::Test
{
protected:
    EncodingManagerTest() : defaults(dir.path() + "/defaults.plist")
    {
        defaults.registerDefaults(Vx5EncodingManager::factoryDefaults());
        center.addObserver("EncodingsListChanged", &receiver,
                           [this](const platform::Notification &) { ++posted; });
    }
    // Declared before defaults because members are built in this order and the defaults path is
    // taken from dir.
    QTemporaryDir dir;
    platform::UserDefaults defaults;
    platform::NotificationCenter center;
    QObject receiver;
    int posted = 0;
};

} // namespace

TEST_F(EncodingManagerTest, FactoryLists)
{
    EXPECT_EQ(Vx5EncodingManager::factoryEnabledEncodings(),
              encodingList({10, 4, 30, 12, 0x80000001, 8, 21, 3}));
    EXPECT_EQ(Vx5EncodingManager::factoryEnabledSniffers(),
              encodingList({10, 4, 0x80000001, 8, 21, 3}));
    Vx5EncodingManager manager(defaults, center);
    EXPECT_EQ(manager.enabledEncodings(), Vx5EncodingManager::factoryEnabledEncodings());
    const QList<platform::StringEncoding> sniffers = Vx5EncodingManager::allAvailableSniffers();
    EXPECT_EQ(platform::numberOf(sniffers.first()), 10u);
    EXPECT_EQ(sniffers.size(), 18);
}

TEST_F(EncodingManagerTest, ChangesStoreAndPost)
{
    Vx5EncodingManager manager(defaults, center);
    int refreshed = 0;
    QObject::connect(&manager, &Vx5EncodingManager::checklistNeedsRefresh, [&] { ++refreshed; });

    manager.clearAll();
    EXPECT_TRUE(manager.enabledEncodings().isEmpty());
    // An empty list is a stored value of its own; having no stored value brings back the factory
    // list instead.
    EXPECT_TRUE(defaults.hasUserValue("Vx5EnabledEncodings"));
    EXPECT_EQ(posted, 1);

    manager.addEncodingToList(platform::StringEncodings::JapaneseEUC);
    manager.addEncodingToList(platform::NoEncoding);
    EXPECT_EQ(manager.enabledEncodings(),
              QList<platform::StringEncoding>{platform::StringEncodings::JapaneseEUC});
    // Two calls but one new post: NoEncoding is neither added nor announced.
    EXPECT_EQ(posted, 2);

    // The invalid number is dropped while the entries around it keep their order.
    manager.encodingsListChanged(encodingList({4, quint32(-1), 3}));
    EXPECT_EQ(manager.enabledEncodings(), encodingList({4, 3}));

    manager.selectAll();
    EXPECT_EQ(manager.enabledEncodings(), Vx5EncodingManager::allAvailableStringEncodings());

    manager.revertToDefaultEncodings();
    EXPECT_FALSE(defaults.hasUserValue("Vx5EnabledEncodings"));
    EXPECT_EQ(manager.enabledEncodings(), Vx5EncodingManager::factoryEnabledEncodings());
    // One each for clearAll, the accepted addition, encodingsListChanged, selectAll and
    // revertToDefaultEncodings.
    EXPECT_EQ(posted, 5);
    EXPECT_EQ(refreshed, 5);
}
