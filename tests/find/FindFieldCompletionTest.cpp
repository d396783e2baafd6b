// The completion list of the find fields: which words, in which case, in which order.
#include "find/Vx5FindFieldCompletion.h"
#include "support/EditorFixture.h"
#include "platform/UserDefaults.h"

using Vx5FindFieldCompletion::completions;
using Vx5FindFieldCompletion::indexOfStartWith;

class FindFieldCompletionTest : public EditorFixture
{
protected:
    platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    QStringList listFor(const QString &text, const std::optional<Vx5CompletionWords> &document,
                        const QStringList &proposed = {})
    {
        return completions(text, platform::Range(0, text.size()), proposed, document, defaults());
    }
};

TEST_F(FindFieldCompletionTest, IndexOfStartWithFindsTheFirstWordIgnoringCase)
{
    const QStringList sorted{"alpha", "Beta", "bet", "betting", "gamma"};
    struct Case { const char *prefix; std::optional<qsizetype> index; };
    for (const Case &c : {Case{"al", 0}, Case{"BE", 1}, Case{"bett", 3}, Case{"g", 4},
                          Case{"z", std::nullopt}, Case{"", 0}})
        EXPECT_EQ(indexOfStartWith(sorted, QString::fromUtf8(c.prefix)), c.index) << c.prefix;
    EXPECT_EQ(indexOfStartWith({}, QStringLiteral("a")), std::nullopt);
}

TEST_F(FindFieldCompletionTest, ACapitalPrefixCapitalisesWordsWithoutCapitals)
{
    const Vx5CompletionWords words{{"apple", "appLet", "apricot", "Apps"}, QString(), false, false};
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words),
              QStringList({"Apple", "appLet", "Apps", "Apricot"}));
    defaults().setBool(QStringLiteral("Vx6CompletionCapitalize"), false);
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words),
              QStringList({"apple", "appLet", "Apps", "apricot"}));
    defaults().setBool(QStringLiteral("Vx6CompletionIgnoreCase"), false);
    EXPECT_TRUE(listFor(QStringLiteral("Ap"), words).contains("Apps"));
    EXPECT_EQ(listFor(QStringLiteral("Ap"), words).size(), 1);
}

TEST_F(FindFieldCompletionTest, ProposedWordsCountWithoutADocumentOrWhenItSaysSo)
{
    const QStringList proposed{"kitten", "kit", "Kite"};
    EXPECT_EQ(listFor(QStringLiteral("kit"), std::nullopt, proposed),
              QStringList({"kit", "Kite", "kitten"}));
    const Vx5CompletionWords own{{"kitchen"}, QString(), false, false};
    EXPECT_EQ(listFor(QStringLiteral("kit"), own, proposed), QStringList({"kitchen"}));
    Vx5CompletionWords both = own;
    both.useDefaults = true;
    EXPECT_EQ(listFor(QStringLiteral("kit"), both, proposed).size(), 4);
}

TEST_F(FindFieldCompletionTest, TheCommonListCountsForADocumentWithALanguageSetThatUsesIt)
{
    QVariantMap common{{"Vx6CompletionSetNameKey", "Common Dictionary"},
                       {"Vx6CompletionSetWordsKey", QVariantList{"printf", "println", "print"}}};
    defaults().setDictionary(QStringLiteral("Vx6CommonCompletionDict"), common);
    Vx5CompletionWords words{{"println"}, QStringLiteral("C"), true, false};
    EXPECT_EQ(listFor(QStringLiteral("prin"), words),
              QStringList({"print", "printf", "println"}));
    words.syntaxColoringName.clear();
    EXPECT_EQ(listFor(QStringLiteral("prin"), words), QStringList({"println"}));
}

TEST_F(FindFieldCompletionTest, AutomaticCompletionOffersNothingBelowTheStartLength)
{
    defaults().setBool(QStringLiteral("Vx6AutoCompletion"), true);
    defaults().setInteger(QStringLiteral("Vx6CompletionStartLen"), 3);
    const Vx5CompletionWords words{{"abcdef"}, QString(), false, false};
    EXPECT_TRUE(listFor(QStringLiteral("ab"), words).isEmpty());
    EXPECT_EQ(listFor(QStringLiteral("abc"), words), QStringList({"abcdef"}));
}
