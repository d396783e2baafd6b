/*
 * Runs the match walks and the replacement builder directly on strings, with no document or
 * window. A walk reports each match to a callback, which returns true to go on, and asks a
 * StopKeyPoll whether to end early. The callback hands the match to the builder, which gathers the
 * new text with its attributes. At the end the builder's span says which part of the source its
 * result stands for, and the tests put the result there in a copy. The matches are given to the
 * builder in ascending order.
 */
#include "find/ReplacementBuilder.h"
#include "find/FindMatching.h"
#include "find/StopKeyPoll.h"

#include "fileio/TextSearch.h"

#include <QColor>
#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Attributes;
using platform::Range;
using platform::Regex;

namespace {

const Attributes red{{QStringLiteral("ForegroundColor"), QColor(Qt::red)}};
const Attributes blue{{QStringLiteral("ForegroundColor"), QColor(Qt::blue)}};

// The whole text starts out blue and each marked character then gets its own set of attributes. No
// character is left without a colour, so a replacement that lost its attributes would compare
// unequal to both sets.
AttributedString colouredText(const QString &text, QChar marked, const Attributes &colour)
{
    AttributedString string(text, blue);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == marked)
            string.setAttributes(Range{i, 1}, colour);
    }
    return string;
}

// Replaces every match and puts the result into a copy of source, as replace all does.
AttributedString replacedPlain(const AttributedString &source, const QString &needle,
                               const QString &replacement)
{
    // This poll says no each time, so the walk can end only by running out of matches.
    StopKeyPoll stop([] { return false; });
    ReplacementBuilder builder(source);
    enumeratePlainMatches(source.string(), needle, Range{0, source.length()}, 0, WordModeNone, stop,
                          [&](Range match) {
                              builder.replaceMatch(match, replacement);
                              return true;
                          });
    // The changes go into a copy because the builder was made from the source, and the match
    // ranges count in the source's unchanged text.
    AttributedString result = source;
    const Range span = builder.span();
    // The result stands for the span only; text before and after it stays from the copy. For
    // "aaXbbX" the span is {2, 4}, the result is "XYbbXY", and the two letters in front are never
    // touched.
    result.replaceCharacters(span, builder.takeResult());
    return result;
}

} // namespace

TEST(ReplacementBuilder, ReplacementsTakeTheAttributesOfTheirMatch)
{
    const AttributedString source = colouredText(QStringLiteral("aaXbbX"), u'X', red);
    const AttributedString result = replacedPlain(source, QStringLiteral("X"), "XY");
    ASSERT_EQ(result.string(), QStringLiteral("aaXYbbXY"));
    for (qsizetype i : {2, 3, 6, 7})
        EXPECT_EQ(result.attributesAt(i), red) << i;
    for (qsizetype i : {0, 1, 4, 5})
        EXPECT_EQ(result.attributesAt(i), blue) << i;
}

// The text ends at 3, and an empty match there still counts. The walk therefore reports 0, 1, 2
// and 3, and the builder must accept a match that lies behind the last character.
TEST(ReplacementBuilder, EmptyMatchesInsertBeforeEachCharacterAndAtTheEnd)
{
    AttributedString source(QStringLiteral("abc"), blue);
    source.setAttributes(Range{2, 1}, red);
    const Regex regex(QStringLiteral("x*"));
    ReplacementBuilder builder(source);
    StopKeyPoll stop([] { return false; });
    const MatchingEnd end = enumerateRegexMatches(source.string(), regex, Range{0, 3}, 0, stop,
                                                  [&](const platform::RegexMatch &match) {
                                                      builder.replaceMatch(match.range(), u"-");
                                                      return true;
                                                  });
    EXPECT_EQ(end, MatchingEnd::Completed);
    EXPECT_EQ(builder.count(), 4);
    AttributedString result = source;
    result.replaceCharacters(builder.span(), builder.takeResult());
    ASSERT_EQ(result.string(), QStringLiteral("-a-b-c-"));
    // Each dash has the attributes of the character after it, the last of the one before.
    EXPECT_EQ(result.attributesAt(0), blue);
    EXPECT_EQ(result.attributesAt(2), blue);
    EXPECT_EQ(result.attributesAt(4), red);
    EXPECT_EQ(result.attributesAt(6), red);
}

TEST(ReplacementBuilder, SpanRunsFromTheFirstToTheLastReplacedMatch)
{
    const AttributedString source(QStringLiteral("one two one two one"));
    ReplacementBuilder builder(source);
    // Before the first match there is nothing to replace, and the span is empty at 0.
    EXPECT_EQ(builder.span(), (Range{0, 0}));
    builder.replaceMatch(Range{4, 3}, u"2");
    builder.replaceMatch(Range{12, 3}, u"2");
    // The first match starts at 4 and the last ends at 12 + 3 = 15, which gives a length of 11.
    // The unmatched " one " between them is part of the span, so the result has to carry it along.
    EXPECT_EQ(builder.span(), (Range{4, 11}));
    EXPECT_EQ(builder.takeResult().string(), QStringLiteral("2 one 2"));
}

// The text has Cat at 0, cat at 4, the end of concat at 11 and cat at 15. A match must lie
// entirely in the range: {5, 10} runs from 5 to 15, so the match at 4 begins too early and the one
// at 15 begins at its end. {0, 17} cuts off the last letter of the match at 15, which is then not
// reported.
TEST(FindMatching, PlainMatchesHonourCaseAndWords)
{
    const QString text = QStringLiteral("Cat cat concat cat");
    const struct
    {
        const char *name;
        unsigned options;
        int wordMode;
        Range range;
        QList<Range> matches;
    } cases[] = {
        {"case matters", 0, WordModeNone, {0, 18}, {{4, 3}, {11, 3}, {15, 3}}},
        {"ignore case",
         CaseInsensitiveSearch,
         WordModeNone,
         {0, 18},
         {{0, 3}, {4, 3}, {11, 3}, {15, 3}}},
        {"whole words", 0, WordModeWhole, {0, 18}, {{4, 3}, {15, 3}}},
        {"only inside the range", 0, WordModeNone, {5, 10}, {{11, 3}}},
        {"a range that cuts a match", 0, WordModeNone, {0, 17}, {{4, 3}, {11, 3}}},
    };
    for (const auto &row : cases) {
        QList<Range> found;
        StopKeyPoll stop([] { return false; });
        enumeratePlainMatches(text, QStringLiteral("cat"), row.range, row.options, row.wordMode,
                              stop, [&](Range match) {
                                  found.append(match);
                                  return true;
                              });
        EXPECT_EQ(found, row.matches) << row.name;
    }
}

TEST(FindMatching, TheStopKeyEndsTheWalkBeforeTheNextMatch)
{
    int polls = 0;
    // The function would say yes to a second question. Completing with three matches and one call
    // shows that the later questions did not reach it.
    StopKeyPoll stop([&polls] { return ++polls > 1; });
    QList<Range> found;
    const MatchingEnd end =
        enumeratePlainMatches(QStringLiteral("ab ab ab"), QStringLiteral("ab"), Range{0, 8}, 0,
                              WordModeNone, stop, [&](Range match) {
                                  found.append(match);
                                  return true;
                              });
    // The first poll asks at once; later polls within 20 ms reuse its answer.
    EXPECT_EQ(end, MatchingEnd::Completed);
    EXPECT_EQ(found.size(), 3);
    EXPECT_EQ(polls, 1);

    // A new object has no earlier answer to reuse, so its first question reaches the function. The
    // yes comes before the first match is reported, and the callback never runs.
    StopKeyPoll pressed([] { return true; });
    found.clear();
    EXPECT_EQ(enumerateRegexMatches(QStringLiteral("ab ab"), Regex(QStringLiteral("ab")),
                                    Range{0, 5}, 0, pressed,
                                    [&](const platform::RegexMatch &match) {
                                        found.append(match.range());
                                        return true;
                                    }),
              MatchingEnd::Stopped);
    EXPECT_TRUE(found.isEmpty());
}
