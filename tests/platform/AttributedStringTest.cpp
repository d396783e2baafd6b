/*
 * Builds attributed strings, edits them by replacing ranges, and checks that the text and the
 * attribute runs still agree afterwards, including when the range reaches past the end.
 */
#include "platform/text/AttributedString.h"

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Attributes;
using platform::Range;

namespace {

TEST(AttributedString, KeepsLineAndParagraphSeparatorsDistinct)
{
    const QString text = QStringLiteral("a\nb\u2029c\rd\u2028e");
    AttributedString string(text);
    EXPECT_EQ(string.string(), text);
    EXPECT_EQ(string.length(), 9);
}

TEST(AttributedString, ReplacingKeepsAttributesInStep)
{
    const Attributes bold{{QStringLiteral("bold"), true}};
    AttributedString string(QStringLiteral("hello world"));
    // A Range is a location and a length, so 6 and 5 cover "world".
    string.setAttributes(Range{6, 5}, bold);
    // Five characters become two, so the bold run must move from 6 to 3 and keep its length of 5.
    // Index 4 below lies inside it.
    string.replaceCharacters(Range{0, 5}, QStringLiteral("hi"));
    EXPECT_EQ(string.string(), QStringLiteral("hi world"));
    Range effective;
    EXPECT_EQ(string.attributesAt(4, &effective), bold);
    EXPECT_EQ(effective, (Range{3, 5}));
}

TEST(AttributedString, InsertsAnAttributedStringWithItsOwnRuns)
{
    AttributedString target(QStringLiteral("ac"));
    AttributedString inserted(QStringLiteral("b"), Attributes{{QStringLiteral("x"), 1}});
    target.replaceCharacters(Range{1, 0}, inserted);
    EXPECT_EQ(target.string(), QStringLiteral("abc"));
    EXPECT_EQ(target.attributeAt(QStringLiteral("x"), 1).toInt(), 1);
    // The "c" pushed to index 2 must not pick up the attribute of the inserted run.
    EXPECT_FALSE(target.attributeAt(QStringLiteral("x"), 2).isValid());
    EXPECT_EQ(target.substring(Range{1, 1}), inserted);
}

TEST(AttributedString, OutOfRangeReplacementIsClamped)
{
    AttributedString string(QStringLiteral("abc"));
    // One character lies in the range from 2 on, so the length of 50 is cut to 1.
    string.replaceCharacters(Range{2, 50}, QStringLiteral("Z"));
    EXPECT_EQ(string.string(), QStringLiteral("abZ"));
    string.replaceCharacters(Range{99, 0}, QStringLiteral("!"));
    EXPECT_EQ(string.string(), QStringLiteral("abZ!"));
}

} // namespace
