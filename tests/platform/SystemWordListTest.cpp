// The system word list completion offers: the stems of the installed American English
// hunspell dictionary, in case-insensitive order, found by prefix.
#include "platform/SystemWordList.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
const QString americanEnglish = QStringLiteral("/usr/share/hunspell/en_US.dic");
}

TEST(SystemWordList, HoldsTheStemsOfTheDictionaryInPrefixOrder)
{
    // The dictionary is a system package and may be absent, so the test is skipped then and not
    // failed.
    if (!QFile::exists(americanEnglish))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const platform::SystemWordList list =
        platform::SystemWordList::fromDictionaryFile(americanEnglish);
    // A low bound, far above what a wrongly parsed or cut-off file would give, without tying the
    // test to one edition of the dictionary.
    ASSERT_GT(list.words().size(), 40000);
    EXPECT_TRUE(list.words().contains(QStringLiteral("zebra"))); // "zebra/MS" in the file
    EXPECT_FALSE(list.words().contains(QStringLiteral("zebra/MS")));
    EXPECT_FALSE(list.words().contains(QStringLiteral("0th"))); // numbers are no words
    // Comparing each neighbour with the next proves the whole order. Equal is allowed, for words
    // that differ only in case, and ASSERT stops at the first bad pair instead of reporting
    // thousands.
    for (qsizetype i = 1; i < list.words().size(); ++i)
        ASSERT_LE(list.words().at(i - 1).compare(list.words().at(i), Qt::CaseInsensitive), 0);

    // The prefix is in capitals to show that the lookup ignores case.
    const QStringList zebr = list.wordsStartingWith(QStringLiteral("ZEBR"));
    EXPECT_TRUE(zebr.contains(QStringLiteral("zebra")));
    for (const QString &word : zebr)
        EXPECT_TRUE(word.startsWith(QStringLiteral("zebr"), Qt::CaseInsensitive));
    EXPECT_TRUE(list.wordsStartingWith(QStringLiteral("qqqzz")).isEmpty());
}

TEST(SystemWordList, WithoutADictionaryTheListIsEmpty)
{
    // A file that cannot be read yields an empty list that can still be searched.
    const platform::SystemWordList list =
        platform::SystemWordList::fromDictionaryFile(QStringLiteral("/nonexistent/xx_XX.dic"));
    EXPECT_TRUE(list.words().isEmpty());
    EXPECT_TRUE(list.wordsStartingWith(QStringLiteral("a")).isEmpty());
}
