// The find and replace histories and the saved patterns: caps, order, names, and what a new
// store reading the same settings file finds after a restart.
#include "document/Vx5FactoryDefaults.h"
#include "find/Vx5FindHistory.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// The entry's name is worked out from the string as the application does it, so equal strings get
// equal names. The replacement is a null string, which the restart test later tells apart from an
// empty one.
Vx5FindItem findItem(const QString &find, unsigned options = 1)
{
    return Vx5FindItem(Vx5FindHistory::findHistoryName(find), find, QString(), options);
}

// The name comes from both strings, so the same find text with another replacement is normally a
// separate entry.
Vx5FindItem replaceItem(const QString &find, const QString &replace)
{
    return Vx5FindItem(Vx5FindHistory::replaceHistoryName(find, replace), find, replace, 1);
}

QStringList names(const QList<Vx5FindItem> &items)
{
    QStringList result;
    for (const Vx5FindItem &item : items)
        result.append(item.name());
    return result;
}
} // namespace

// Keeps one settings file in a temporary folder for the length of a test and opens stores over it
// in turn. A test changes the lists through m_history, calls restart() where it wants to know what
// was really stored, and then reads the lists again. Caps are set through m_defaults and apply to
// the next recorded item.
class FindHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { restart(); }

    // A new store over the same settings file, as after quitting and launching again.
    void restart()
    {
        // Writes the changes to the file before the old defaults go; the new ones know only what
        // is in it. On the first call, from SetUp(), there is nothing to write.
        if (m_defaults)
            ASSERT_TRUE(m_defaults->synchronize());
        // The store works on the defaults it was built with, so it must go before they are
        // replaced.
        m_history.reset();
        m_defaults = std::make_unique<platform::UserDefaults>(m_folder.filePath("defaults.plist"));
        // Comes before load(), so that keys missing from the file already have their factory
        // values.
        Vx5FactoryDefaults::registerFactoryDefaults(*m_defaults);
        m_history = std::make_unique<Vx5FindHistory>(*m_defaults);
        m_history->load();
    }

    // Members are destroyed in reverse order: the store, then the defaults, then the folder with
    // the file they use.
    QTemporaryDir m_folder;
    std::unique_ptr<platform::UserDefaults> m_defaults;
    std::unique_ptr<Vx5FindHistory> m_history;
};

TEST_F(FindHistoryTest, TheTwentyFirstStringPushesTheOldestOut)
{
    for (int i = 1; i <= 21; ++i)
        m_history->recordFind(findItem(QStringLiteral("s%1").arg(i)));
    const QStringList strings = m_history->findHistoryStrings();
    ASSERT_EQ(strings.size(), 20);
    // The newest entry comes first. After 21 strings "s1" is gone and the list runs from "s21"
    // down to "s2".
    EXPECT_EQ(strings.first(), "s21");
    EXPECT_EQ(strings.last(), "s2");
}

TEST_F(FindHistoryTest, ARepeatedStringMovesUpInsteadOfBeingAddedTwice)
{
    for (const char *s : {"a", "b", "c"})
        m_history->recordFind(findItem(QString::fromUtf8(s)));
    // The list was c, b, a. The repeated "a" moves to the front and brings its new options, 9 in
    // place of 1, so the entry is replaced and not merely moved.
    m_history->recordFind(findItem(QStringLiteral("a"), 9));
    EXPECT_EQ(m_history->findHistoryStrings(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(m_history->findHistory().first().findOptions(), 9u);
}

TEST_F(FindHistoryTest, AFullListKeepsItsOlderEntryWhenARepeatedStringLeavesRoom)
{
    m_defaults->setInteger("Vx5RecentFindMax", 3);
    for (const char *s : {"a", "b", "c"})
        m_history->recordFind(findItem(QString::fromUtf8(s)));
    // The full list is c, b, a. The old "b" has to leave before the list is cut to three; cutting
    // first would drop "a" and leave only two entries.
    m_history->recordFind(findItem(QStringLiteral("b")));
    EXPECT_EQ(m_history->findHistoryStrings(), QStringList({"b", "c", "a"}));
}

TEST_F(FindHistoryTest, ACapOfZeroEmptiesTheList)
{
    m_history->recordFind(findItem(QStringLiteral("a")));
    m_defaults->setInteger("Vx5RecentFindMax", 0);
    // With a cap of zero, neither the new "b" nor the older "a" is kept.
    m_history->recordFind(findItem(QStringLiteral("b")));
    EXPECT_TRUE(m_history->findHistory().isEmpty());
    restart();
    EXPECT_TRUE(m_history->findHistoryStrings().isEmpty());
}

TEST_F(FindHistoryTest, ReplaceEntriesAreNamedWithAnArrowAndEqualNamesCountAsOne)
{
    m_history->recordReplace(replaceItem(QStringLiteral("abc"), QStringLiteral("XY")));
    EXPECT_EQ(m_history->replaceHistoryStrings(),
              QStringList({QStringLiteral("abc ") + QChar(0x2192) + QStringLiteral(" XY")}));

    // Names are shortened to 32 characters a side, so these two pairs share one name.
    const QString longFind = QString(40, u'x');
    // Both strings have 40 characters and differ only in the twelve in the middle, which is the
    // part that shortening drops.
    const QString other = QString(14, u'x') + QString(12, u'y') + QString(14, u'x');
    ASSERT_EQ(Vx5FindHistory::replaceHistoryName(longFind, "1"),
              Vx5FindHistory::replaceHistoryName(other, "1"));
    m_history->recordReplace(replaceItem(longFind, QStringLiteral("1")));
    m_history->recordReplace(replaceItem(other, QStringLiteral("1")));
    // Two entries: the one from above and one for the shared name. The later pair took the place
    // of the earlier, as its find string shows.
    ASSERT_EQ(m_history->replaceHistory().size(), 2);
    EXPECT_EQ(m_history->replaceHistory().first().findString(), other);
}

TEST_F(FindHistoryTest, ListsSurviveARestartWithEveryField)
{
    // The line break, the characters outside Latin and the dollar sign would show any loss in the
    // way strings are written.
    Vx5FindItem item = replaceItem(QStringLiteral("日本\n語"), QStringLiteral("$1"));
    item.setFindOptions(0x8 | 0x40);
    // The top bit makes this value too large for a signed 32-bit number, so it shows whether the
    // options stay unsigned on the way to the file and back.
    item.setRegExpOptions(0x80000000u | 4);
    item.setRegExpSyntax(8);
    item.setRegEscapeChar(165);
    m_history->recordReplace(item);
    m_history->recordFind(findItem(QStringLiteral("only find")));
    m_history->addFindPattern(
        Vx5FindItem(QStringLiteral("Mine"), QStringLiteral("p"), QString(), 0));
    m_history->recordPairFile(QStringLiteral("/tmp/pairs.plist"));
    restart();
    ASSERT_EQ(m_history->replaceHistory().size(), 1);
    EXPECT_EQ(m_history->replaceHistory().first(), item);
    ASSERT_EQ(m_history->findHistory().size(), 1);
    // A find entry has no replacement, and after the restart it is still null and has not become
    // an empty string.
    EXPECT_TRUE(m_history->findHistory().first().replaceString().isNull());
    EXPECT_EQ(names(m_history->findPatterns()), QStringList({"Mine"}));
    EXPECT_EQ(m_history->pairFiles(), QStringList({"/tmp/pairs.plist"}));
}

TEST_F(FindHistoryTest, StoredListsThatDoNotDecodeReadAsEmpty)
{
    // Three ways to be unreadable: bytes in no known format, no bytes at all, and a valid archive
    // cut off after 20 bytes.
    const QByteArray garbage[] = {QByteArray("not a plist"), QByteArray(),
                                  Vx5FindItem::archiveList({}).left(20)};
    for (const QByteArray &data : garbage) {
        for (const QString &key :
             {Vx5FindHistory::findHistoryKey, Vx5FindHistory::replaceHistoryKey,
              Vx5FindHistory::findPatternsKey, Vx5FindHistory::replacePatternsKey,
              Vx5FindHistory::pairFilesKey})
            m_defaults->setData(key, data);
        // Replaces the bytes just stored for the find history, so that list meets a value of the
        // wrong type while the other four meet the bytes.
        m_defaults->setString(Vx5FindHistory::findHistoryKey, QStringLiteral("a string"));
        restart();
        EXPECT_TRUE(m_history->findHistory().isEmpty());
        EXPECT_TRUE(m_history->findHistoryStrings().isEmpty());
        EXPECT_TRUE(m_history->replaceHistoryStrings().isEmpty());
        EXPECT_TRUE(m_history->findPatterns().isEmpty());
        EXPECT_TRUE(m_history->replacePatterns().isEmpty());
        EXPECT_TRUE(m_history->pairFiles().isEmpty());
        // An unreadable list must not block later use: the new entry is recorded as into an empty
        // list.
        m_history->recordFind(findItem(QStringLiteral("works again")));
        EXPECT_EQ(m_history->findHistoryStrings(), QStringList({"works again"}));
    }
}

TEST_F(FindHistoryTest, APatternUnderAnExistingNameReplacesItAndTheListStaysSorted)
{
    m_history->addFindPattern(Vx5FindItem(QStringLiteral("b"), QStringLiteral("1"), {}, 0));
    m_history->addFindPattern(Vx5FindItem(QStringLiteral("a"), QStringLiteral("2"), {}, 0));
    m_history->addFindPattern(Vx5FindItem(QStringLiteral("B"), QStringLiteral("3"), {}, 0));
    m_history->addFindPattern(Vx5FindItem(QStringLiteral("b"), QStringLiteral("4"), {}, 8));
    // Names are compared with case, so "B" and "b" are two patterns and the capital sorts before
    // "a". The second "b" replaced the first, which leaves three.
    EXPECT_EQ(names(m_history->findPatterns()), QStringList({"B", "a", "b"}));
    EXPECT_EQ(m_history->findPatterns().last().findString(), "4");
    restart();
    EXPECT_EQ(names(m_history->findPatterns()), QStringList({"B", "a", "b"}));
}

TEST_F(FindHistoryTest, APatternNamedLikeAnItemAboveIsDroppedFromTheMenuAndTheList)
{
    m_history->addReplacePattern(Vx5FindItem(QStringLiteral("Add Pattern"), "x", "y", 0));
    m_history->addReplacePattern(Vx5FindItem(QStringLiteral("keep"), "x", "y", 0));
    // The titles passed in are those already in the menu. A pattern with one of them could not be
    // told apart from the item, so it is left out.
    const QList<Vx5FindItem> shown = m_history->replacePatternsForMenu(
        {QStringLiteral("Patterns"), QStringLiteral("Add Pattern")});
    EXPECT_EQ(names(shown), QStringList({"keep"}));
    // Asking for the menu also changes the list itself: the clashing pattern is gone from there
    // too.
    EXPECT_EQ(names(m_history->replacePatterns()), QStringList({"keep"}));
}

TEST_F(FindHistoryTest, RemovingAndClearingAreStoredAtOnce)
{
    for (const char *s : {"a", "b", "c"})
        m_history->recordFind(findItem(QString::fromUtf8(s)));
    m_history->recordReplace(replaceItem("f", "r"));
    // The list is c, b, a, so index 1 is "b".
    m_history->removeFindHistoryAt(1);
    restart();
    EXPECT_EQ(m_history->findHistoryStrings(), QStringList({"c", "a"}));
    m_history->clearFindHistory();
    restart();
    EXPECT_TRUE(m_history->findHistoryStrings().isEmpty());
    // Clearing one history leaves the other alone.
    EXPECT_EQ(m_history->replaceHistory().size(), 1);
}

TEST_F(FindHistoryTest, BuiltInExpressionsAreReadWithTheirSeparators)
{
    const QList<Vx5BuiltInPattern> &rows = m_history->builtInFindPatterns();
    ASSERT_FALSE(rows.isEmpty());
    // Separators are rows of the same list, so code that walks it has to ask isSeparator() before
    // using a row as a pattern.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const Vx5BuiltInPattern &row) { return row.isSeparator(); }));
    EXPECT_FALSE(m_history->builtInReplacePatterns().isEmpty());
}
