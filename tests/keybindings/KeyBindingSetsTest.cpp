// The store of key-binding sets: choosing, copying, deleting, exporting and loading sets,
// and the built-in set standing in for a current name with no stored set.
#include "KeyBindingsTestSupport.h"

#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "names/Vx5MenuTags.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using views::KeyBindingDictionary;
namespace mod = views::modifierUnit;

// Each test works on a defaults file in its own temporary folder, so sets stored by one test are
// not seen by another and the standard defaults are not used.
class KeyBindingSets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is built on these defaults, so they have to exist first.
        defaults = std::make_unique<platform::UserDefaults>(folder.filePath("defaults.plist"));
        sets = std::make_unique<Vx5KeyBindingSets>(*defaults);
        // Counts the change notifications, so that tests can check how many a series of calls
        // posts.
        platform::NotificationCenter::defaultCenter().addObserver(
            Vx5KeyBindingSets::keyBindingSetDidChange, &observer,
            [this](const platform::Notification &) { ++changes; });
    }

    // A set with one entry of each awkward kind: a menu tag as text, two keystrokes in a row, a
    // key code without a modifier, and the control character 0x1B. XML text cannot hold such a
    // character, so the set also shows whether keys are written in a form that it can.
    KeyBindingDictionary mine() const
    {
        return {
            {keyset(mod::command, u's'), "110600"},
            {keyset(mod::control, u'x', mod::control, u's'), "moveToEndOfParagraph:"},
            {keyset(mod::none, 0xF700), "moveUp:"},
            {keyset(mod::none, 0x1B), "cancelOperation:"},
        };
    }

    // Members are destroyed in reverse order, so the store goes before the defaults it works on,
    // and the folder is removed after both.
    QTemporaryDir folder;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<Vx5KeyBindingSets> sets;
    QObject observer;
    int changes = 0;
};

TEST_F(KeyBindingSets, SystemDefaultsAloneIsTheBuiltInSet)
{
    EXPECT_TRUE(sets->currentName().isEmpty());
    EXPECT_TRUE(sets->userSetNames().isEmpty());
    EXPECT_EQ(sets->currentSet(), Vx5KeyBindingSets::builtInSet());
    EXPECT_EQ(sets->currentSet().value(keyset(mod::control, u'a')), "moveToBeginningOfParagraph:");
    EXPECT_EQ(sets->proposedCopyName(), "Copy of System Defaults");
    // With System Defaults current there is no user set to delete, so the call reports false.
    EXPECT_FALSE(sets->deleteCurrentSet());
    EXPECT_FALSE(sets->addKeyset(keyset(mod::control, u'z'), "moveUp:"))
        << "System Defaults is not edited";
}

TEST_F(KeyBindingSets, CopyStoresHexKeysAndMakesTheCopyCurrent)
{
    ASSERT_TRUE(sets->addNewSet(sets->currentSet(), sets->proposedCopyName()));
    EXPECT_EQ(sets->currentName(), "Copy of System Defaults");
    EXPECT_EQ(sets->currentSet(), Vx5KeyBindingSets::builtInSet());
    // Storing the copy and making it current count as one change, not two.
    EXPECT_EQ(changes, 1);
    // The stored value is nested: the set's name leads to a dictionary of hex keys and their bound
    // values.
    const QVariantMap stored =
        defaults->dictionaryForKey("Vx5CustomKeyBindings").value("Copy of System Defaults").toMap();
    // Each 16-bit unit of the keyset becomes four hex digits: 0004 is the control modifier and
    // 0061 is "a".
    EXPECT_EQ(stored.value("00040061").toString(), "moveToBeginningOfParagraph:");
    // The whole domain has to be writable as XML. A raw keyset would put the unit 0x0004 into a
    // key, which XML does not allow.
    EXPECT_TRUE(platform::PropertyList::toData(defaults->persistentDomain(),
                                               platform::PropertyListFormat::Xml));
}

TEST_F(KeyBindingSets, EmptyOrUsedNamesAreRefused)
{
    ASSERT_TRUE(sets->addNewSet(mine(), "Mine"));
    // "System Defaults" is refused although it is not among the user sets, because that name
    // stands for the built-in one.
    for (const char *name : {"", "Mine", "System Defaults"})
        EXPECT_FALSE(sets->addNewSet({}, QString::fromUtf8(name))) << name;
    EXPECT_EQ(sets->userSetNames(), QStringList{"Mine"});
    EXPECT_EQ(sets->currentSet(), mine());
}

TEST_F(KeyBindingSets, DeleteMakesSystemDefaultsCurrentAgain)
{
    ASSERT_TRUE(sets->addNewSet(mine(), "Mine"));
    ASSERT_TRUE(sets->addNewSet(mine(), "Other"));
    // The second add made "Other" current, so this choice is a real change and decides which set
    // is deleted next.
    ASSERT_TRUE(sets->chooseSet("Mine"));
    EXPECT_TRUE(sets->deleteCurrentSet());
    EXPECT_TRUE(sets->currentName().isEmpty());
    // Going back to System Defaults removes the stored name; it does not store an empty one.
    EXPECT_FALSE(defaults->hasUserValue("Vx5CurrentKeyBindingName"));
    EXPECT_EQ(sets->userSetNames(), QStringList{"Other"});
    EXPECT_EQ(sets->currentSet(), Vx5KeyBindingSets::builtInSet());
    // Choosing a deleted set fails and posts nothing, which is why the count below stays at four.
    EXPECT_FALSE(sets->chooseSet("Mine"));
    EXPECT_EQ(changes, 4); // two adds, a choice, a deletion
}

TEST_F(KeyBindingSets, AMissingCurrentSetFallsBackToTheBuiltInSetAndLogs)
{
    // The name is written straight into the defaults, since chooseSet() refuses a name that has no
    // set.
    defaults->setString("Vx5CurrentKeyBindingName", "Gone");
    LogCatcher log;
    EXPECT_EQ(sets->currentSet(), Vx5KeyBindingSets::builtInSet());
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains("Gone"));
    EXPECT_EQ(sets->currentSet(), Vx5KeyBindingSets::builtInSet());
    EXPECT_EQ(log.messages().size(), 1) << "logged once, not on every keystroke";
}

TEST_F(KeyBindingSets, ExportThenLoadGivesTheSameSetControlUnitsIncluded)
{
    ASSERT_TRUE(sets->addNewSet(mine(), "Mine"));
    EXPECT_EQ(sets->proposedExportFileName(), "keybindings(Mine).plist");
    const QString path = folder.filePath(sets->proposedExportFileName());
    QString error;
    ASSERT_TRUE(sets->exportCurrentSet(path, &error)) << error.toStdString();
    const Vx5KeyBindingSets::LoadResult loaded = Vx5KeyBindingSets::loadSetFile(path);
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_TRUE(loaded.dropped.isEmpty());
    EXPECT_EQ(loaded.proposedName, "keybindings(Mine)");
    // Equality covers the control character and the two-keystroke entry as well, so each key must
    // turn into hex and back without loss.
    EXPECT_EQ(loaded.set, mine());
    ASSERT_TRUE(sets->addNewSet(loaded.set, loaded.proposedName));
    EXPECT_EQ(sets->currentSet(), mine());
}

TEST_F(KeyBindingSets, LoadTakesRawKeysetsAndDropsWhatIsNoFunctionOrTag)
{
    // The first three entries are accepted and the last four dropped. Accepted ones end up in one
    // form: hex keys become keysets, so 00100073 is command with "s", and a numeric tag becomes
    // text, here "110600".
    const QVariantMap file = {
        {keyset(mod::control, u'a'), "moveToEndOfParagraph:"}, // raw keyset
        {"00100073", qint64(menutag::file::save)},             // tag as number
        {"00100077", "100300"},                                // tag as text
        {keyset(mod::control, u'b'), "performClose:"},         // no text function
        {keyset(mod::control, u'c'), "deleteFile"},            // neither
        {keyset(mod::control, u'd'), QVariantList{"moveUp:"}}, // no string
        {"abc", "moveUp:"},                                    // no keyset
    };
    const QString path = folder.filePath("raw.plist");
    // The file is binary because the raw keysets contain the unit 0x0004, which an XML property
    // list could not hold.
    ASSERT_TRUE(
        platform::PropertyList::writeFile(path, file, platform::PropertyListFormat::Binary));
    LogCatcher log;
    const Vx5KeyBindingSets::LoadResult loaded = Vx5KeyBindingSets::loadSetFile(path);
    const KeyBindingDictionary expected = {
        {keyset(mod::control, u'a'), "moveToEndOfParagraph:"},
        {keyset(mod::command, u's'), "110600"},
        {keyset(mod::command, u'w'), "100300"},
    };
    EXPECT_EQ(loaded.set, expected);
    // The four are two unbindable names, a list in place of a string, and a key that is neither
    // hex nor a keyset. Each is also logged once.
    EXPECT_EQ(loaded.dropped.size(), 4);
    EXPECT_EQ(log.messages().size(), 4);
    EXPECT_TRUE(loaded.dropped.join(' ').contains("performClose:"));
}

TEST_F(KeyBindingSets, LoadOfABrokenFileSaysWhy)
{
    const QString broken = folder.filePath("broken.plist");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plist><dict><key>");
    // The data must be on disk before loadSetFile() opens the same path.
    file.close();
    const QString array = folder.filePath("array.plist");
    ASSERT_TRUE(platform::PropertyList::writeFile(array, QVariantList{"a"},
                                                  platform::PropertyListFormat::Xml));
    // The three paths fail at different points: one file cannot be parsed, one parses but holds an
    // array instead of a dictionary, and one does not exist. Each must give an error and an empty
    // set.
    for (const QString &path : {broken, array, folder.filePath("missing.plist")}) {
        const Vx5KeyBindingSets::LoadResult loaded = Vx5KeyBindingSets::loadSetFile(path);
        EXPECT_FALSE(loaded.error.isEmpty()) << path.toStdString();
        EXPECT_TRUE(loaded.set.isEmpty());
    }
}

TEST_F(KeyBindingSets, AFailedExportIsReported)
{
    ASSERT_TRUE(sets->addNewSet(mine(), "Mine"));
    QString error;
    // A folder with the target's name makes the write fail whatever rights the user running the
    // test has.
    QDir(folder.path()).mkdir("taken");
    EXPECT_FALSE(sets->exportCurrentSet(folder.filePath("taken"), &error)) << "a folder is there";
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(KeyBindingSets, EditsOfTheCurrentSetKeepOnlyBindableValues)
{
    ASSERT_TRUE(sets->addNewSet(mine(), "Mine"));
    EXPECT_TRUE(sets->addKeyset(keyset(mod::control, u'q'), "yank:"));
    // "quit:" is not a bindable text function, and "12a" is neither a function nor a whole number
    // that could be a tag. Both are refused, so control with "r" stays unbound, as the last check
    // confirms.
    EXPECT_FALSE(sets->addKeyset(keyset(mod::control, u'r'), "quit:"));
    EXPECT_FALSE(sets->addKeyset(keyset(mod::control, u'r'), "12a"));
    // mine() binds this key to "moveUp:", so there is an entry to remove.
    EXPECT_TRUE(sets->removeKeyset(keyset(mod::none, 0xF700)));
    EXPECT_EQ(sets->boundValue(keyset(mod::control, u'q')), "yank:");
    EXPECT_FALSE(sets->boundValue(keyset(mod::none, 0xF700)));
    EXPECT_FALSE(sets->boundValue(keyset(mod::control, u'r')));
}
