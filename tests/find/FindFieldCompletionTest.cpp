// The completion list of the find fields: which words, in which case, in which order.
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "tools/Vx5FindFieldCompletion.h"

using Vx5FindFieldCompletion::completions;
using Vx5FindFieldCompletion::indexOfStartWith;

// Runs the completion function of the find fields on small word lists and compares whole results,
// so each expected list checks the matching, the case changes, the removal of duplicates and the
// order at once. Words reach it by three routes: the proposed list, the front document's words and
// the common dictionary in the defaults. Settings go through the shared standard defaults, which
// completions() gets on each call, so a setting changed in the middle of a test counts from the
// next call on. The prefix search under it is also tested alone, against a plain scan.
class FindFieldCompletionTest : public EditorFixture
{
protected:
    platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // Completes the whole text as one unfinished word: the range runs from 0 to its length. A
    // nullopt document means that no document is in front, which is not the same as a document
    // without words.
    QStringList listFor(const QString &text, const std::optional<Vx5CompletionWords> &document,
                        const QStringList &proposed = {})
    {
        return completions(text, platform::Range(0, text.size()), proposed, document, defaults());
    }
};

TEST_F(FindFieldCompletionTest, IndexOfStartWithFindsTheFirstWordIgnoringCase)
{
    // "Beta", "bet" and "betting" all begin with "be" when case is ignored, so "BE" must give the
    // first of them, index 1, while "bett" has to pass two near misses to reach 3. The empty
    // prefix begins every word and gives 0.
    const QStringList sorted{"alpha", "Beta", "bet", "betting", "gamma"};
    struct Case
    {
        const char *prefix;
        std::optional<qsizetype> index;
    };
    for (const Case &c : {Case{"al", 0}, Case{"BE", 1}, Case{"bett", 3}, Case{"g", 4},
                          Case{"z", std::nullopt}, Case{"", 0}})
        EXPECT_EQ(indexOfStartWith(sorted, QString::fromUtf8(c.prefix)), c.index) << c.prefix;
    // With no words there is no index to give, not even 0.
    EXPECT_EQ(indexOfStartWith({}, QStringLiteral("a")), std::nullopt);
}

TEST_F(FindFieldCompletionTest, ACapitalPrefixCapitalisesWordsWithoutCapitals)
{
    const Vx5CompletionWords words{{"apple", "appLet", "apricot", "Apps"}, QString(), false, false};
    // "apple" and "apricot" have no capital and take one from the typed "Ap"; "appLet" has its own
    // capital and stays as it is. The order ignores case, so "appLet" sits between "Apple" and
    // "Apps".
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words),
              QStringList({"Apple", "appLet", "Apps", "Apricot"}));
    // Without capitalising, the same four words still match "Ap", since matching ignores case
    // separately.
    defaults().setBool(QStringLiteral("Vx6CompletionCapitalize"), false);
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words),
              QStringList({"apple", "appLet", "Apps", "apricot"}));
    // Capitalising is still off here. With exact case only "Apps" begins with "Ap", so one word is
    // left.
    defaults().setBool(QStringLiteral("Vx6CompletionIgnoreCase"), false);
    EXPECT_TRUE(listFor(QStringLiteral("Ap"), words).contains("Apps"));
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words).size(), 1);
}

TEST_F(FindFieldCompletionTest, ProposedWordsCountWithoutADocumentOrWhenItSaysSo)
{
    const QStringList proposed{"kitten", "kit", "Kite"};
    // The proposed words come back sorted without regard to case, and a word equal to the typed
    // text is kept.
    EXPECT_EQ(listFor(QStringLiteral("kit"), std::nullopt, proposed),
              QStringList({"kit", "Kite", "kitten"}));
    const Vx5CompletionWords own{{"kitchen"}, QString(), false, false};
    // A document with words of its own shuts the proposed ones out until useDefaults is set.
    EXPECT_EQ(listFor(QStringLiteral("kit"), own, proposed), QStringList({"kitchen"}));
    Vx5CompletionWords both = own;
    both.useDefaults = true;
    // "kitchen" joins "kit", "Kite" and "kitten", which makes four.
    EXPECT_EQ(listFor(QStringLiteral("kit"), both, proposed).size(), 4);
}

TEST_F(FindFieldCompletionTest, TheCommonListCountsForADocumentWithALanguageSetThatUsesIt)
{
    QVariantMap common{{"Vx6CompletionSetNameKey", "Common Dictionary"},
                       {"Vx6CompletionSetWordsKey", QVariantList{"printf", "println", "print"}}};
    defaults().setDictionary(QStringLiteral("Vx6CommonCompletionDict"), common);
    Vx5CompletionWords words{{"println"}, QStringLiteral("C"), true, false};
    // "println" is in both lists but is offered once.
    EXPECT_EQ(listFor(QStringLiteral("prin"), words), QStringList({"print", "printf", "println"}));
    // Without a language name the common list drops out, although the flag that asks for it is
    // still set.
    words.syntaxColoringName.clear();
    EXPECT_EQ(listFor(QStringLiteral("prin"), words), QStringList({"println"}));
}

TEST_F(FindFieldCompletionTest, AutomaticCompletionOffersNothingBelowTheStartLength)
{
    defaults().setBool(QStringLiteral("Vx6AutoCompletion"), true);
    defaults().setInteger(QStringLiteral("Vx6CompletionStartLen"), 3);
    const Vx5CompletionWords words{{"abcdef"}, QString(), false, false};
    // "ab" has two characters and the start length is three, so even a matching word is held back;
    // "abc" reaches the limit exactly.
    EXPECT_TRUE(listFor(QStringLiteral("ab"), words).isEmpty());
    EXPECT_EQ(listFor(QStringLiteral("abc"), words), QStringList({"abcdef"}));
}

TEST_F(FindFieldCompletionTest, IndexOfStartWithAgreesWithALinearScan)
{
    QStringList words;
    for (int i = 0; i < 1000; ++i)
        words.append(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')));
    // The search relies on the order this function makes, so the list goes through it rather than
    // counting on the order in which the words were built.
    words = Vx5FindFieldCompletion::sortedForPrefixSearch(words);
    const auto linear = [&](const QString &prefix) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < words.size(); ++i)
            if (words.at(i).startsWith(prefix, Qt::CaseInsensitive))
                return i;
        return std::nullopt;
    };
    for (int size : {1, 63, 1000}) {
        const QStringList list = words.mid(0, size);
        // The shorter list is the front part of the full one, so an index found in the full list
        // holds for it as long as it is below size.
        const auto linearIn = [&](const QString &prefix) -> std::optional<qsizetype> {
            const auto found = linear(prefix);
            return found && *found < size ? found : std::nullopt;
        };
        for (const QString &word : list) {
            for (qsizetype length = 1; length <= word.size(); ++length) {
                // The words are lower case and the prefixes upper case, so every comparison also
                // needs case to be ignored.
                const QString prefix = word.left(length).toUpper();
                ASSERT_EQ(indexOfStartWith(list, prefix), linearIn(prefix)) << prefix.toStdString();
            }
        }
        // "a" sorts before all the words and "x" after them, so a search that runs off either end
        // must report nothing.
        EXPECT_EQ(indexOfStartWith(list, QStringLiteral("a")), std::nullopt);
        EXPECT_EQ(indexOfStartWith(list, QStringLiteral("x")), std::nullopt);
    }
}

TEST_F(FindFieldCompletionTest, EachWordIsOfferedOnceAndCaseVariantsBothStay)
{
    defaults().setDictionary(
        QStringLiteral("Vx6CommonCompletionDict"),
        {{"Vx6CompletionSetNameKey", "Common Dictionary"},
         {"Vx6CompletionSetWordsKey", QVariantList{"print", "printURL", "zebra"}}});
    const Vx5CompletionWords words{
        Vx5FindFieldCompletion::sortedForPrefixSearch({"print", "Print", "printURL", "prize"}),
        QStringLiteral("C"), true, false};
    // Capitalised, "print" from both lists and "Print" are one candidate.
    EXPECT_EQ(listFor(QStringLiteral("Pr"), words), QStringList({"Print", "printURL", "Prize"}));
    // A lower-case prefix changes no word, so "Print" and "print" remain two candidates, while
    // "printURL", found in both lists, appears once. "zebra" does not match.
    EXPECT_EQ(listFor(QStringLiteral("pr"), words),
              QStringList({"Print", "print", "printURL", "prize"}));
    EXPECT_EQ(listFor(QStringLiteral("pri"), words).size(), 4);
}
