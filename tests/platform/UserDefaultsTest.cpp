/*
 * Exercises a settings store that reads through three layers: transient values over those the user
 * set, and those over registered factory values. Only the user's layer reaches the property list
 * file, written by synchronize or, with auto-synchronize on, when the event loop next runs. The
 * fixture gives its tests a store path in a temporary folder, so a second UserDefaults on the same
 * path shows what was saved. A test that needs an existing store writes it before it builds the
 * UserDefaults that is to read it.
 */
#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PropertyList;
using platform::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test
{
protected:
    // The subfolder does not exist at first, so the first save has to create it.
    QString storePath() const { return m_dir.filePath("Vellox X/Vellox X.plist"); }

    void writeStore(const QByteArray &bytes)
    {
        QDir().mkpath(m_dir.filePath("Vellox X"));
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives empty bytes, so a missing store and an empty one look the
    // same to the caller.
    QByteArray storeBytes(const QString &path = {}) const
    {
        QFile file(path.isEmpty() ? storePath() : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // gtest builds a new fixture for each test, so no test finds a store left by another; the
    // folder is deleted with the fixture.
    QTemporaryDir m_dir;
};

// A real, a bool and a string, since whether a new value equals the factory one depends on its
// type as well as its value.
const QVariantMap kFactory{{"Vx5TabWidth", 28.0}, {"Vx5AutoIndent", false}, {"Vx5Name", "x"}};

} // namespace

TEST_F(UserDefaultsTest, RegisteredValuesShowThroughUntilTheUserChangesThem)
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults(kFactory);
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 28.0);
    defaults.setDouble("Vx5TabWidth", 40.0);
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 40.0);
    EXPECT_EQ(defaults.registeredValue("Vx5TabWidth").toDouble(), 28.0);
    // Taking the user's 40.0 away uncovers the factory value again rather than leaving the key
    // empty.
    defaults.removeObject("Vx5TabWidth");
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 28.0);
    EXPECT_FALSE(defaults.object("Unknown").isValid());
}

TEST_F(UserDefaultsTest, ValueEqualToFactoryValueLeavesTheStore)
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults(kFactory);
    // The setters return whether the user's layer changed. Setting true adds an entry; setting
    // false then matches the factory value, so the entry is removed, which counts as a change too.
    ASSERT_TRUE(defaults.setBool("Vx5AutoIndent", true));
    EXPECT_TRUE(defaults.hasUserValue("Vx5AutoIndent"));
    ASSERT_TRUE(defaults.setBool("Vx5AutoIndent", false));
    EXPECT_FALSE(defaults.hasUserValue("Vx5AutoIndent"));
    EXPECT_FALSE(defaults.boolForKey("Vx5AutoIndent"));
    // Numbers compare by value: an integer 28 is the factory real 28.0.
    EXPECT_FALSE(defaults.setInteger("Vx5TabWidth", 28));
    ASSERT_TRUE(defaults.setDouble("Vx5TabWidth", 40.0));
    EXPECT_TRUE(defaults.setInteger("Vx5TabWidth", 28));
    EXPECT_FALSE(defaults.hasUserValue("Vx5TabWidth"));
    // With the user's entry gone, the read gives the factory's own double and not the integer that
    // was passed in.
    EXPECT_EQ(defaults.object("Vx5TabWidth").typeId(), QMetaType::Double);
    // A bool is no number.
    EXPECT_TRUE(defaults.setInteger("Vx5AutoIndent", 0));
    EXPECT_TRUE(defaults.hasUserValue("Vx5AutoIndent"));
}

TEST_F(UserDefaultsTest, SettingTheCurrentValueChangesNothing)
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults(kFactory);
    defaults.setString("Vx5Name", "y");
    // Saved first, so that an unsaved change seen below could only come from the two calls under
    // test.
    ASSERT_TRUE(defaults.synchronize());
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    EXPECT_FALSE(defaults.setString("Vx5Name", "y"));
    // The key has a factory value but no user value, so there is nothing to remove.
    EXPECT_FALSE(defaults.removeObject("Vx5TabWidth"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(defaults.hasUnsavedChanges());
}

TEST_F(UserDefaultsTest, NothingIsWrittenWhenNothingChanged)
{
    {
        // The inner scope destroys the object before the file is looked for, so the check also
        // covers whatever its destructor does.
        UserDefaults defaults(storePath());
        defaults.registerDefaults(kFactory);
        defaults.setBool("Vx5AutoIndent", false); // the factory value: no change
        EXPECT_TRUE(defaults.synchronize());
    }
    EXPECT_FALSE(QFile::exists(storePath()));

    // The uneven spacing between key and value helps the byte comparison below tell this text from
    // one written out again.
    const QByteArray handWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Vx5Name</key>   <string>kept</string></dict></plist>)";
    writeStore(handWritten);
    UserDefaults defaults(storePath());
    EXPECT_EQ(defaults.stringForKey("Vx5Name"), "kept");
    defaults.setString("Vx5Name", "kept");
    EXPECT_FALSE(defaults.hasUnsavedChanges());
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(storeBytes(), handWritten);
}

TEST_F(UserDefaultsTest, ChangesPersistAsXml)
{
    {
        UserDefaults defaults(storePath());
        defaults.registerDefaults(kFactory);
        defaults.setDouble("Vx5TabWidth", 56.0);
        defaults.setArray("List", {1, "two"});
        // The length is given because the first byte is zero; taken as a C string, the literal
        // would give an empty array.
        defaults.setData("Blob", QByteArray("\0\1", 2));
        // The top bit is set, so the number is above the largest signed 64-bit integer and must
        // come back without turning negative.
        defaults.setUnsignedInteger("Flags", 0xE0000041FFFFFFFEULL);
        ASSERT_TRUE(defaults.synchronize());
    }
    EXPECT_TRUE(storeBytes().startsWith("<?xml"));
    // No factory values are registered here, so what is read comes from the file alone. Its four
    // keys are the ones set above; the untouched factory values were not written with them.
    UserDefaults reread(storePath());
    EXPECT_EQ(reread.doubleForKey("Vx5TabWidth"), 56.0);
    EXPECT_TRUE(PropertyList::isEqual(reread.arrayForKey("List"), QVariantList{1, "two"}));
    EXPECT_EQ(reread.dataForKey("Blob"), QByteArray("\0\1", 2));
    EXPECT_EQ(reread.unsignedIntegerForKey("Flags"), 0xE0000041FFFFFFFEULL);
    EXPECT_EQ(reread.persistentDomain().size(), 4);
}

// A scripted run's values: read while they hold, never stored, gone afterwards, and no hindrance
// to the user's own changes meanwhile.
TEST_F(UserDefaultsTest, TransientValuesHoldForARunAndAreNeverStored)
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults(kFactory);
    defaults.setString("Vx5Name", "mine");
    ASSERT_TRUE(defaults.synchronize());
    const QByteArray stored = storeBytes();
    QSignalSpy spy(&defaults, &UserDefaults::changed);

    defaults.setTransientObject("Vx5Name", "run");
    defaults.setTransientObject("Vx5TabWidth", 8);
    EXPECT_EQ(defaults.stringForKey("Vx5Name"), "run");
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 8.0);
    EXPECT_EQ(defaults.dictionaryRepresentation().value("Vx5Name").toString(), "run");
    EXPECT_FALSE(defaults.hasUserValue("Vx5TabWidth"));
    EXPECT_FALSE(defaults.hasUnsavedChanges());
    EXPECT_EQ(spy.count(), 0);

    // The user sets the run's value meanwhile: that is a change of their own and is kept.
    EXPECT_TRUE(defaults.setDouble("Vx5TabWidth", 8.0));
    // The save takes place while the run's name still hides the user's, so the file must get
    // "mine" and not "run". The tab width is the only new entry.
    ASSERT_TRUE(defaults.synchronize());
    defaults.removeTransientObject("Vx5Name");
    defaults.removeTransientObject("Vx5TabWidth");
    EXPECT_EQ(defaults.stringForKey("Vx5Name"), "mine");
    // With the transient 8 gone, this 8.0 is the user's own; had the setter compared it with the
    // transient value and skipped it, the factory 28.0 would show.
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 8.0);
    EXPECT_NE(storeBytes(), stored);
    EXPECT_FALSE(storeBytes().contains("run"));
}

TEST_F(UserDefaultsTest, DamagedStoreIsKeptAsideOnlyWhenARealChangeIsSaved)
{
    // The text breaks off inside the dictionary, so it does not parse and the store reads as
    // empty.
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>a</key>";
    writeStore(damaged);
    UserDefaults defaults(storePath());
    defaults.registerDefaults(kFactory);
    EXPECT_TRUE(defaults.persistentDomain().isEmpty());
    EXPECT_EQ(defaults.doubleForKey("Vx5TabWidth"), 28.0);
    // With nothing to save, synchronize succeeds and leaves the damaged bytes in place. Only the
    // change below makes it write, and the old bytes are then found in the .bak file.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(storeBytes(), damaged);

    defaults.setBool("Vx5AutoIndent", true);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(storeBytes(storePath() + ".bak"), damaged);
    EXPECT_TRUE(UserDefaults(storePath()).boolForKey("Vx5AutoIndent"));
}

TEST_F(UserDefaultsTest, StoreThatIsNotADictionaryCountsAsDamaged)
{
    // The bytes are a well-formed property list; it is the array at its root that makes them
    // unusable as a store.
    writeStore(*PropertyList::toData(QVariantList{1, 2}, platform::PropertyListFormat::Binary));
    UserDefaults defaults(storePath());
    EXPECT_TRUE(defaults.persistentDomain().isEmpty());
    defaults.setInteger("n", 1);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(QFile::exists(storePath() + ".bak"));
}

TEST_F(UserDefaultsTest, FailedWriteReportsFalseAndStaysUnsaved)
{
    // A plain file stands where the store's folder would have to be, so the folder cannot be made.
    // Unlike permission bits, this stops a run as root too.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserDefaults defaults(m_dir.filePath("blocker/Vellox X.plist"));
    defaults.setInteger("n", 1);
    EXPECT_FALSE(defaults.synchronize());
    // The change stays pending after the failure, so a later synchronize still has it to write.
    EXPECT_TRUE(defaults.hasUnsavedChanges());
    EXPECT_TRUE(QFileInfo(m_dir.filePath("blocker")).isFile());
}

TEST_F(UserDefaultsTest, TypedReadsOfMissingOrMistypedValuesAreEmpty)
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults({{"yesString", "YES"}, {"real", 2.9}, {"text", "t"}, {"num", 5}});
    EXPECT_TRUE(defaults.boolForKey("yesString"));
    // A real loses its fraction and is not rounded, so 2.9 gives 2. The string "YES" reads as
    // true, but the number 5 is not turned into text.
    EXPECT_EQ(defaults.integerForKey("real"), 2);
    EXPECT_EQ(defaults.doubleForKey("num"), 5.0);
    EXPECT_TRUE(defaults.stringForKey("num").isEmpty());
    EXPECT_TRUE(defaults.arrayForKey("text").isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey("text").isEmpty());
    EXPECT_TRUE(defaults.dataForKey("text").isEmpty());
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
}

TEST_F(UserDefaultsTest, ValuesWithoutPlistFormAreRefused)
{
    UserDefaults defaults(storePath());
    // A QSize fits into a QVariant but has no property list type, so it is refused when set and
    // not later when saved.
    EXPECT_FALSE(defaults.setObject("size", QSize(1, 1)));
    EXPECT_FALSE(defaults.object("size").isValid());
    EXPECT_FALSE(defaults.hasUnsavedChanges());
}

TEST_F(UserDefaultsTest, ChangedIsSentForRegistrationsTheUserHasNotOverridden)
{
    UserDefaults defaults(storePath());
    // The user's value is there before registration, so the factory "x" changes nothing that a
    // reader sees, and no signal is sent for this key.
    defaults.setString("Vx5Name", "mine");
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.registerDefaults(kFactory);
    QStringList keys;
    for (const auto &args : spy)
        keys << args.at(0).toString();
    // Sorted so that the test does not depend on the order in which the keys are announced.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Vx5AutoIndent", "Vx5TabWidth"}));
}

TEST_F(UserDefaultsTest, AutoSynchronizeSavesAtTheEndOfTheEventLoopTurn)
{
    UserDefaults defaults(storePath());
    defaults.setAutoSynchronize(true);
    defaults.setInteger("n", 7);
    // Setting a value does not write at once; the file appears only after the event loop has run.
    EXPECT_FALSE(QFile::exists(storePath()));
    QCoreApplication::processEvents();
    EXPECT_EQ(UserDefaults(storePath()).integerForKey("n"), 7);
}

TEST(UserDefaultsStandardTest, StoreLivesInTheConfigFolder)
{
    EXPECT_EQ(UserDefaults::standardStorePath(),
              vxtest::homePath() + "/.config/Vellox X/Vellox X.plist");
    // Only paths are compared. The test sets nothing on the shared object, as this store does not
    // lie in a fixture's temporary folder.
    EXPECT_EQ(UserDefaults::standard().storePath(), UserDefaults::standardStorePath());
}
