// The Coloring pane's changes to the sets, without the pane: rules dropped, imports merged.
#include "coloring/Vx5ColoringSetEditing.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "support/RowNames.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

namespace editing = Vx5ColoringSetEditing;

// The store is one object for the whole process, so what a test puts into it lasts until the
// fixtures' TearDown reloads it.
Vx5SyntaxColoringStore &store()
{
    return Vx5SyntaxColoringStore::sharedInstance();
}

// Replaces the store's whole dictionary with one set "S". Each rule's name is its start string
// too, so a rule can be followed by its name alone.
void useRules(const QStringList &names)
{
    QVariantList rules;
    for (const QString &name : names)
        rules.append(QVariantMap{{languageset::ruleName, name}, {languageset::startString, name}});
    store().setColoringDictionary(QVariantMap{{"S", QVariantMap{{languageset::ruleArray, rules}}}});
}

// Reads the names back from the store, so a test sees what was stored and not just what the call
// returned.
QStringList ruleNames()
{
    QStringList names;
    for (const QVariant &rule : store().ruleArray("S"))
        names.append(rule.toMap().value(languageset::ruleName).toString());
    return names;
}

// `at` is a gap between rows, counted before anything moves: 0 is above the first of the six rules
// and 6 is below the last. `first` is the row where the first dropped rule ends up.
struct DropRow
{
    const char *name;
    QList<int> dragged;
    int at;
    bool copy;
    QStringList expected;
    int first;
};

class DropRules : public ::testing::TestWithParam<DropRow>
{
protected:
    void TearDown() override
    {
        // The file goes before the reload, or the store would read this test's rules in again.
        QFile::remove(Vx5SyntaxColoringStore::userFilePath());
        store().reload();
    }
};

TEST_P(DropRules, LandInTheGapInTheirOrder)
{
    useRules({"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(editing::dropRules("S", GetParam().dragged, GetParam().at, GetParam().copy),
              GetParam().first);
    EXPECT_EQ(ruleNames(), GetParam().expected);
}

// A move takes the dragged rows out first, so the gap shifts up by the number of them above it:
// rows 1 and 2 dropped at 5 start at 5 - 2 = 3. A copy removes nothing and starts at 5. A row
// dropped at its own index has no dragged row above the gap and stays put.
INSTANTIATE_TEST_SUITE_P(
    SetEditing, DropRules,
    ::testing::Values(
        DropRow{"two rows below the fifth", {1, 2}, 5, false, {"1", "4", "5", "2", "3", "6"}, 3},
        DropRow{"two rows copied below the fifth",
                {1, 2},
                5,
                true,
                {"1", "2", "3", "4", "5", "2", "3", "6"},
                5},
        DropRow{"rows listed out of order keep the rules' order",
                {2, 1},
                5,
                false,
                {"1", "4", "5", "2", "3", "6"},
                3},
        DropRow{"the last row to the top", {5}, 0, false, {"6", "1", "2", "3", "4", "5"}, 0},
        DropRow{"a row onto its own place", {2}, 2, false, {"1", "2", "3", "4", "5", "6"}, 2},
        DropRow{"to the end", {0}, 6, false, {"2", "3", "4", "5", "6", "1"}, 5}),
    vxtest::RowNameField());

// Cleans up as DropRules does, for the tests that take no rows.
class SetEditing : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QFile::remove(Vx5SyntaxColoringStore::userFilePath());
        store().reload();
    }
};

TEST_F(SetEditing, AnImportKeepsWhatItLacksAndTheWordsAndIndexRows)
{
    const QVariantMap words{{languageset::completionSetWords, QVariantList{"kept"}}};
    store().setColoringDictionary(QVariantMap{
        {"S", QVariantMap{{languageset::targetFiles, "old"},
                          {languageset::ruleArray,
                           QVariantList{QVariantMap{{languageset::startString, "x"}}}},
                          {languageset::completionDictionary, words},
                          {languageset::autoIndexArray, QVariantList{QVariantMap{}}}}}});
    // The import brings other words for "S" but no rules and no index rows, so the test covers
    // both a part that must be ignored and parts that are absent.
    const QVariantMap imported{
        {"S", QVariantMap{{languageset::targetFiles, "new"},
                          {languageset::completionDictionary,
                           QVariantMap{{languageset::completionSetWords, QVariantList{"lost"}}}}}},
        {"T", QVariantMap{{languageset::targetFiles, "t"}}}};
    QStringList asked;
    const QStringList taken = editing::addColoringSets(imported, [&](const QString &name) {
        asked.append(name);
        return true;
    });
    // "T" is new to the store, so it is added without a question.
    EXPECT_EQ(asked, QStringList({"S"}));
    EXPECT_EQ(taken, QStringList({"S", "T"}));
    const QVariantMap set = store().syntaxSet("S");
    EXPECT_EQ(set.value(languageset::targetFiles), "new");
    EXPECT_EQ(set.value(languageset::ruleArray).toList().size(), 1); // the import had none
    // The word list is still the old one, although the import had its own.
    EXPECT_EQ(store().completionDictionary("S")->value(languageset::completionSetWords),
              QVariantList({"kept"}));
    EXPECT_EQ(store().autoIndexRows("S")->size(), 1);
}

TEST_F(SetEditing, ARefusedReplacementSkipsTheSet)
{
    store().setColoringDictionary(
        QVariantMap{{"S", QVariantMap{{languageset::targetFiles, "old"}}}});
    const QStringList taken =
        editing::addColoringSets(QVariantMap{{"S", QVariantMap{{languageset::targetFiles, "new"}}}},
                                 [](const QString &) { return false; });
    // A refused set is missing from the returned names as well, so a caller can tell what was
    // really taken.
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(store().syntaxSet("S").value(languageset::targetFiles), "old");
}

} // namespace
