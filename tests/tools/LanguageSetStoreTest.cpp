// The language-set store: which set a file name chooses, the menu order, the user's file
// against the factory sets, and the fixed shape of what is read.
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "platform/PropertyList.h"
#include "support/MessageLog.h"
#include "support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Store = Vx5SyntaxColoringStore;

// A set of nothing but its file name pattern. Whatever else a test finds in the set afterwards was
// supplied by the store.
QVariantMap setFor(const QString &target)
{
    return {{languageset::targetFiles, target}};
}

// The store is one shared object and the user file lies at a fixed path, so both outlive a test.
// SetUp removes files but does not reload; a test that needs a certain state calls reload() or
// writeUserFile() before it asks the store.
class LanguageSetStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { removeUserFile(); }
    // The factory path and the user file are dealt with first and the reload comes last; the other
    // way round, the store would carry this test's sets into the next one.
    void TearDown() override
    {
        Store::setFactoryFilePath({});
        removeUserFile();
        store().reload();
    }

    static Store &store() { return Store::sharedInstance(); }

    // Removes the copies moved aside as well as the file itself: a leftover .bak could be mistaken
    // for the one a later test expects under exactly that name.
    static void removeUserFile()
    {
        QFile::remove(Store::userFilePath());
        const QDir folder = QFileInfo(Store::userFilePath()).dir();
        for (const QString &aside : folder.entryList({"SyntaxColoring.plist*.bak"}))
            QFile::remove(folder.filePath(aside));
    }

    // Writes root as XML and reloads, so a MessageLog meant to catch load messages has to exist
    // before the call. ASSERT_TRUE returns from this helper alone: after a failed write there is
    // no reload, and the calling test runs on.
    static void writeUserFile(const QVariant &root)
    {
        QDir().mkpath(QFileInfo(Store::userFilePath()).absolutePath());
        ASSERT_TRUE(platform::PropertyList::writeFile(Store::userFilePath(), root,
                                                      platform::PropertyListFormat::Xml));
        store().reload();
    }
};

TEST_F(LanguageSetStoreTest, FactorySetsColourCAndHtmlFilesWithoutAUserFile)
{
    store().reload();
    EXPECT_EQ(store().coloringSyntaxNameFor("/home/u/src/main.c"), QString("C"));
    EXPECT_EQ(store().coloringSyntaxNameFor("page.html"), QString("HTML"));
    EXPECT_EQ(store().coloringSyntaxNameFor("notes.txt"), std::nullopt);
    const QStringList names = store().setNames();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const QString &name) { return name.contains("HTML"); }));
    EXPECT_TRUE(store().isContinous("C"));
}

struct TargetRow
{
    const char *name;
    const char *pattern;
    const char *fileName;
    // Whether the single set on offer should be chosen for fileName.
    bool fits;
};

class TargetFilesTest : public LanguageSetStoreTest, public ::testing::WithParamInterface<TargetRow>
{
};

TEST_P(TargetFilesTest, PatternIsSearchedAnywhereInTheNameIgnoringCase)
{
    // One set is written per row, so having a value at all means that the pattern fitted. The
    // added folder /tmp/ matches none of the patterns, so a hit comes from the file name.
    writeUserFile(QVariantMap{{"Set", setFor(GetParam().pattern)}});
    EXPECT_EQ(store().coloringSyntaxNameFor(QString("/tmp/") + GetParam().fileName).has_value(),
              GetParam().fits);
    EXPECT_TRUE(store().hasSet("Set")); // listed whether or not its pattern works
}

// An empty regular expression matches everywhere, so it has to be ruled out on its own. In the
// last row the file name equals the pattern that does not compile, which shows that such a pattern
// is not compared as plain text instead.
INSTANTIATE_TEST_SUITE_P(
    Store, TargetFilesTest,
    ::testing::Values(TargetRow{"letters anywhere", "html", "myhtmlnotes.txt", true},
                      TargetRow{"anchored extension in capitals", "\\.html$", "INDEX.HTML", true},
                      TargetRow{"anchored extension elsewhere", "\\.html$", "a.html.txt", false},
                      TargetRow{"empty pattern never fits", "", "anything", false},
                      TargetRow{"bad pattern is skipped", "([", "([", false}),
    vxtest::RowNameField());

TEST_F(LanguageSetStoreTest, SetsAreListedAndTriedInCaseInsensitiveOrder)
{
    // Each of the three sets fits x.txt, so the one chosen tells which is tried first.
    writeUserFile(QVariantMap{{"b", setFor("txt")}, {"A", setFor("txt")}, {"c", setFor("txt")}});
    EXPECT_EQ(store().setNames(), QStringList({"A", "b", "c"}));
    EXPECT_EQ(store().coloringSyntaxNameFor("x.txt"), QString("A"));
}

TEST_F(LanguageSetStoreTest, UserFileHidesEveryFactorySet)
{
    writeUserFile(QVariantMap{{"Mine", setFor("\\.mine$")}});
    EXPECT_EQ(store().setNames(), QStringList({"Mine"}));
    // The factory set C would take main.c; no answer here means the factory sets are not consulted
    // as a fallback.
    EXPECT_EQ(store().coloringSyntaxNameFor("main.c"), std::nullopt);
}

TEST_F(LanguageSetStoreTest, NeitherFileLeavesNoSetsAndSaysSo)
{
    // A new temporary folder makes sure that missing.plist does not exist.
    QTemporaryDir folder;
    Store::setFactoryFilePath(folder.filePath("missing.plist"));
    vxtest::MessageLog log;
    store().reload();
    EXPECT_TRUE(log.contains("SyntaxColoring.plist not found."));
    EXPECT_TRUE(store().setNames().isEmpty());
    // Questions about an unknown set get a plain no or an empty optional.
    EXPECT_FALSE(store().isContinous("C"));
    EXPECT_EQ(store().completionDictionary("C"), std::nullopt);
}

TEST_F(LanguageSetStoreTest, SetWithoutCompletionDictionaryGetsOneThatIsSaved)
{
    writeUserFile(QVariantMap{{"Plain", setFor("\\.plain$")}});
    const std::optional<QVariantMap> dictionary = store().completionDictionary("Plain");
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->value(languageset::completionSetName).toString(), "Plain");
    EXPECT_TRUE(dictionary->value(languageset::completionSetWords).toList().isEmpty());
    EXPECT_TRUE(store().ruleArray("Plain").isEmpty());

    ASSERT_TRUE(store().saveColoringDictionary());
    // Reads the file directly, not through the store, which would add the dictionary again on
    // loading and so hide that it had not been saved.
    const auto reread = platform::PropertyList::readFile(Store::userFilePath());
    ASSERT_TRUE(reread);
    EXPECT_TRUE(
        reread.value->toMap().value("Plain").toMap().contains(languageset::completionDictionary));
}

TEST_F(LanguageSetStoreTest, NoWordIsDroppedAtLoadAndWordsAreSorted)
{
    QVariantMap set = setFor("x");
    set.insert(languageset::completionDictionary,
               QVariantMap{{languageset::completionSetWords,
                            QVariantList{"ab", "a", "Abc", "b", "print"}}});
    writeUserFile(QVariantMap{{"Words", set}});
    const QVariantList words =
        store().completionDictionary("Words")->value(languageset::completionSetWords).toList();
    // Case is ignored in the order: Abc stands after ab and before b, where a comparison of
    // character codes would put it first.
    EXPECT_EQ(words, QVariantList({"a", "ab", "Abc", "b", "print"}));
}

TEST_F(LanguageSetStoreTest, WrongTypedValuesCountAsMissingAndAreLogged)
{
    // Of these values only startString has the type the store accepts: the text "YES" is not taken
    // for a boolean, nor the number 3 for a colour.
    const QVariantMap rule{{languageset::startString, "x"},
                           {languageset::ignoreCase, "YES"},
                           {languageset::color, qint64(3)}};
    QVariantMap set = setFor("x");
    set.insert(languageset::continuousColoring, "YES");
    set.insert(languageset::ruleArray, QVariantList{rule, "not a rule"});
    set.insert(languageset::completionDictionary,
               QVariantMap{{languageset::completionSetWords, QVariantList{"word", qint64(7)}}});
    vxtest::MessageLog log;
    writeUserFile(QVariantMap{{"Odd", set}, {"NotASet", "text"}});

    EXPECT_FALSE(store().hasSet("NotASet"));
    EXPECT_FALSE(store().isContinous("Odd"));
    const QVariantList rules = store().ruleArray("Odd");
    // Bad values are dropped one by one: the rule stays without its two bad entries, "not a rule"
    // leaves the list and 7 leaves the words. NotASet, which is no map, goes as a whole.
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first().toMap(), QVariantMap({{languageset::startString, "x"}}));
    EXPECT_EQ(store().completionDictionary("Odd")->value(languageset::completionSetWords).toList(),
              QVariantList({"word"}));
    EXPECT_TRUE(log.contains("\"ContinuousColoring\" has the wrong type"));
    EXPECT_TRUE(log.contains("\"Color\" has the wrong type"));
}

TEST_F(LanguageSetStoreTest, UnreadableUserFileIsMovedAsideNotOverwritten)
{
    QDir().mkpath(QFileInfo(Store::userFilePath()).absolutePath());
    QFile file(Store::userFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML breaks off inside a key, so it cannot be parsed. Closing the file flushes these
    // bytes to disk before reload() reads them.
    file.write("<plist><dict><key>half a set");
    file.close();

    vxtest::MessageLog log;
    store().reload();
    EXPECT_TRUE(store().hasSet("C")); // the factory sets
    EXPECT_FALSE(QFileInfo::exists(Store::userFilePath()));
    QFile aside(Store::userFilePath() + ".bak");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("<plist><dict><key>half a set"));
    EXPECT_TRUE(log.contains("moved aside"));
}

TEST_F(LanguageSetStoreTest, SavedTreeIsXmlAndReadsBackAfterARestart)
{
    // Starts from the factory sets, whose C takes main.c. Changing only targetFiles lets the
    // checks below tell the saved set from the factory one.
    store().reload();
    QVariantMap set = store().syntaxSet("C");
    set.insert(languageset::targetFiles, "\\.cee$");
    store().setSyntaxSet("C", set);
    ASSERT_TRUE(store().saveColoringDictionary());

    QFile file(Store::userFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));
    store().reload();
    EXPECT_EQ(store().coloringSyntaxNameFor("a.cee"), QString("C"));
    EXPECT_EQ(store().coloringSyntaxNameFor("main.c"), std::nullopt);

    // No reload() follows, so revertToDefault() itself has to delete the file and bring the
    // factory sets back.
    store().revertToDefault();
    EXPECT_FALSE(QFileInfo::exists(Store::userFilePath()));
    EXPECT_EQ(store().coloringSyntaxNameFor("main.c"), QString("C"));
}

TEST_F(LanguageSetStoreTest, MergedImportKeepsEveryKeyItLacks)
{
    store().reload();
    const QVariantMap existing = store().syntaxSet("C");
    const QVariantMap imported{{languageset::targetFiles, "\\.imported$"}};
    const QVariantMap merged = Store::mergedSet(existing, imported);
    EXPECT_EQ(merged.value(languageset::targetFiles).toString(), "\\.imported$");
    EXPECT_EQ(merged.value(languageset::ruleArray), existing.value(languageset::ruleArray));
    // Without this check, the comparison above would also hold for two missing rule arrays.
    EXPECT_FALSE(merged.value(languageset::ruleArray).toList().isEmpty());
}

TEST_F(LanguageSetStoreTest, ChangesAreCountedAndAnnounced)
{
    int announced = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&store(), &Store::changed, [&] { ++announced; });
    const quint64 before = store().revision();
    store().setAutoIndexRows("C", {QVariantMap{{languageset::autoIndexSearch, "^x"}}});
    EXPECT_GT(store().revision(), before);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store().autoIndexRows("C")->size(), 1);
    // The lambda refers to the local announced, while the store outlives the test and is reloaded
    // in TearDown. Left connected, a later signal would write to a variable that is gone.
    QObject::disconnect(connection);
}

TEST(NamedColors, KeepThePlatformsValues)
{
    // QColor keeps sixteen bits per channel, so one half differs from the integer value 128; the
    // expected gray is therefore built from fractions.
    EXPECT_EQ(colorFromString("grayColor"), QColor::fromRgbF(0.5, 0.5, 0.5));
    EXPECT_EQ(colorFromString("redColor"), QColor(255, 0, 0));
    EXPECT_EQ(colorFromString("blackColor"), QColor(0, 0, 0));
    EXPECT_EQ(colorFromString("purpleColor"), std::nullopt);
    EXPECT_EQ(colorFromString("RedColor"), std::nullopt);
}

} // namespace
