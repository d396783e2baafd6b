/*
 * Tests the functions behind typing aids: curly quotes, dashes, text replacements, typo
 * correction, and the spaces added or taken when words are inserted or deleted. Each function
 * works only on the characters handed to it and returns a result, a range or nothing, so the tests
 * need no editor and are mostly tables of input and expected answer. A null QChar stands for the
 * edge of the text.
 */
#include "platform/text/TextSubstitutions.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::substitutions;

namespace {

TEST(TextSubstitutions, QuotesOpenAfterSpacesAndBracketsAndCloseElsewhere)
{
    struct Case
    {
        char16_t typed;
        char16_t previous;
        char16_t expected;
    };
    // A previous character of 0 means the quote is the first in the text, so it opens. An opening
    // double quote also lets a single quote open after it, and a character that is no quote comes
    // back unchanged.
    const Case cases[] = {
        {u'"', 0, 0x201C},       {u'"', u' ', 0x201C},   {u'"', u'\n', 0x201C},
        {u'"', u'(', 0x201C},    {u'"', 0x2014, 0x201C}, {u'"', u'd', 0x201D},
        {u'"', u'.', 0x201D},    {u'\'', u'n', 0x2019},  {u'\'', u' ', 0x2018},
        {u'\'', 0x201C, 0x2018}, {u'\'', u's', 0x2019},  {u'x', u' ', u'x'},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(int(row.previous));
        EXPECT_EQ(smartQuote(QChar(row.typed), QChar(row.previous)), QChar(row.expected));
    }
}

TEST(TextSubstitutions, TwoHyphensBecomeADashButARuleStaysARule)
{
    EXPECT_EQ(doubleHyphenAtEnd(u"a --"), (Range{2, 2}));
    EXPECT_EQ(doubleHyphenAtEnd(u"--"), (Range{0, 2}));
    EXPECT_FALSE(doubleHyphenAtEnd(u"a -"));
    // The last two of three hyphens would match by themselves; the one before them shows that a
    // line is being drawn.
    EXPECT_FALSE(doubleHyphenAtEnd(u"---"));
    EXPECT_FALSE(doubleHyphenAtEnd(u"a-b"));
    EXPECT_FALSE(doubleHyphenAtEnd(u""));
}

TEST(TextSubstitutions, ReplacementsStartWhereAWordMayStart)
{
    // "w/" is the beginning of "w/o", so the table also shows that the entry must match at the
    // very end of the text.
    const QVector<TextReplacement> table = {
        {"(c)", "\u00A9"}, {"omw", "on my way"}, {"w/", "with"}, {"w/o", "without"}};
    struct Case
    {
        const char16_t *before;
        std::optional<Substitution> expected;
    };
    // An entry that starts with a letter may not follow another letter, so "homw" is left alone.
    // "(c)" starts with a bracket and may follow one, as in "abc(c)".
    const Case cases[] = {
        {u"Copyright (c)", Substitution{Range{10, 3}, "\u00A9"}},
        {u"abc(c)", Substitution{Range{3, 3}, "\u00A9"}},
        {u"omw", Substitution{Range{0, 3}, "on my way"}},
        {u"I'm omw", Substitution{Range{4, 3}, "on my way"}},
        {u"homw", std::nullopt},
        {u"tea w/o", Substitution{Range{4, 3}, "without"}},
        {u"tea w/", Substitution{Range{4, 2}, "with"}},
        {u"nothing", std::nullopt},
    };
    for (const Case &row : cases) {
        const QString before = QString::fromUtf16(row.before);
        SCOPED_TRACE(before.toStdString());
        const auto found = textReplacementAtEnd(before, table);
        // Both sides must agree before going on, because row.expected is read below whenever
        // something was found.
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            EXPECT_EQ(found->range, row.expected->range);
            EXPECT_EQ(found->text, row.expected->text);
        }
    }
}

TEST(TextSubstitutions, OnlyASingleTypoIsCorrected)
{
    EXPECT_TRUE(isSingleTypo(u"teh", u"the"));      // swapped
    EXPECT_TRUE(isSingleTypo(u"wrnog", u"wrong"));  // swapped
    EXPECT_TRUE(isSingleTypo(u"helo", u"hello"));   // dropped
    EXPECT_TRUE(isSingleTypo(u"helllo", u"hello")); // added
    EXPECT_TRUE(isSingleTypo(u"hallo", u"hello"));  // changed
    EXPECT_TRUE(isSingleTypo(u"Teh", u"the"));      // case aside
    // Equal words need no correction, so no change at all is not a typo either.
    EXPECT_FALSE(isSingleTypo(u"the", u"the"));
    EXPECT_FALSE(isSingleTypo(u"abcd", u"dcba"));
    // Two slips: "ie" swapped and an extra "e" before "ing".
    EXPECT_FALSE(isSingleTypo(u"recieveing", u"receiving"));
    EXPECT_FALSE(isSingleTypo(u"ab", u"abcd"));
}

TEST(TextSubstitutions, GuessesTakeTheCaseOfTheWord)
{
    EXPECT_EQ(inCaseOf(u"teh", "the"), "the");
    EXPECT_EQ(inCaseOf(u"Teh", "the"), "The");
    EXPECT_EQ(inCaseOf(u"TEH", "the"), "THE");
    // A capital in the guess itself survives a word typed in small letters, as names need.
    EXPECT_EQ(inCaseOf(u"teh", "The"), "The");
}

TEST(TextSubstitutions, SmartInsertPutsASpaceWhereWordsWouldRunTogether)
{
    EXPECT_EQ(smartInsertion(QChar(u' '), "big", QChar(u't')), "big ");
    EXPECT_EQ(smartInsertion(QChar(u'e'), "big", QChar(u' ')), " big");
    EXPECT_EQ(smartInsertion(QChar(u'e'), "big", QChar(u't')), " big ");
    // The edge of the text and the full stop both need no space beside a word.
    EXPECT_EQ(smartInsertion(QChar(), "big", QChar(u'.')), "big");
    // The inserted text brings its own space, so no second one is added.
    EXPECT_EQ(smartInsertion(QChar(u'e'), " big", QChar()), " big");
    EXPECT_EQ(smartInsertion(QChar(u'e'), "", QChar(u't')), "");
}

TEST(TextSubstitutions, SmartDeleteTakesOneSpaceWithWholeWords)
{
    struct Case
    {
        const char *text;
        Range selected;
        Range expected;
    };
    // In the first row "two" goes together with the space at 3, which leaves "one three" with a
    // single space. Nothing extra is taken when the selection cuts a word, as in "onetwo", or
    // already has spaces at its ends.
    const Case cases[] = {
        {"one two three", {4, 3}, {3, 4}}, // the space before goes
        {"one two.", {4, 3}, {3, 4}},      // no space before punctuation
        {"one two", {4, 3}, {3, 4}},       // nor at the end
        {"one two", {0, 3}, {0, 4}},       // at the start the space after goes
        {"(one two)", {1, 3}, {1, 4}},     {"one two three", {5, 1}, {5, 1}}, // part of a word
        {"one two three", {3, 5}, {3, 5}},                                    // spaces selected too
        {"onetwo", {3, 3}, {3, 3}},
    };
    for (const Case &row : cases) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(text.toStdString());
        // Positions outside the text give a null QChar, which is how smartDeletion learns that the
        // selection touches the start or the end.
        auto at = [&](qsizetype i) { return i >= 0 && i < text.size() ? text[i] : QChar(); };
        // The order is the character before the selection, its first, its last, and the one after
        // it.
        const Neighbours around{at(row.selected.location - 1), at(row.selected.location),
                                at(row.selected.end() - 1), at(row.selected.end())};
        EXPECT_EQ(smartDeletion(row.selected, around), row.expected);
    }
}

} // namespace
