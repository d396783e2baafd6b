/*
 * Pins down the small string functions: finding paragraphs, shortening text, escaping patterns,
 * making titles, completing URLs and splitting off trailing white space. The tests call free
 * functions with literal input and share no state, so they can run in any order.
 */
#include "fileio/TextHelpers.h"

#include <gtest/gtest.h>

#include <utility>

using platform::Range;

TEST(TextHelpers, Paragraphs)
{
    const QString text = "a\nb";
    EXPECT_EQ(paragraphRangeAtParaIndex(text, 0), (Range{0, 2}));
    EXPECT_EQ(paragraphRangeAtParaIndex(text, 1), (Range{2, 1}));
    // An index past the last paragraph gives an empty range at the end of the text, here at 3.
    EXPECT_EQ(paragraphRangeAtParaIndex(text, 2), (Range{3, 0}));
    EXPECT_EQ(paragraphRangeAtParaIndex("", 0), (Range{0, 0}));
    EXPECT_EQ(paragraphRangeAtParaIndex("a\n", 1), (Range{2, 0}));
    // The carriage return does not start a paragraph in this count: the two line feeds before
    // location 7 give 2.
    EXPECT_EQ(paragraphIndexForCharacterLocation("a\nb\rc\nd", 7), 2);
    EXPECT_EQ(paragraphIndexForCharacterLocation("a\nb", 0), 0);
    EXPECT_EQ(paragraphRangeForRange("ab\ncd\nef", Range{1, 3}), (Range{0, 6}));
}

TEST(TextHelpers, ShortenForMenus)
{
    const QString thirty(30, u'x');
    EXPECT_EQ(shortenStringTo(thirty, 10), QString("xxx....xxx"));
    EXPECT_EQ(shortenStringTo(QString(10, u'y'), 10), QString("yyy....yyy"));
    // The break counts as one character when the length is measured: 9 is under the limit of 10.
    // Had it been escaped first, the text would be 10 long and shortened like the row of y above.
    EXPECT_EQ(shortenStringTo("12345\n789", 10), QString("12345\\n789"));
}

TEST(TextHelpers, EscapingAndTitles)
{
    // Parentheses and the bar stay unescaped, while the dot, star and square brackets get a
    // backslash.
    EXPECT_EQ(normalize("a.b*(c)|[d]"), QString("a\\.b\\*(c)|\\[d\\]"));
    EXPECT_EQ(normalize("^x$ {1} + ? \\"), QString("\\^x\\$ \\{1\\} \\+ \\? \\\\"));
    EXPECT_EQ(headLine("  # Notes: today\nmore"), QString("Notes today"));
    EXPECT_EQ(headLine("A long first line\nsecond"), QString("A long first line"));
    EXPECT_TRUE(headLine("...\n!!").isEmpty());
    EXPECT_EQ(headLine(QString(40, u'z')).size(), 32);
}

TEST(TextHelpers, UrlsAndWhiteSpace)
{
    // A missing scheme becomes https, but a typed one is kept. The slash is added when nothing
    // follows the host.
    const std::pair<const char *, const char *> urls[] = {
        {"example.com", "https://example.com/"},
        {"example.com/a", "https://example.com/a"},
        {"http://example.com/a", "http://example.com/a"},
        {"http://example.com", "http://example.com/"},
        {"https://example.com", "https://example.com/"},
        {"ftp://h", "ftp://h/"},
    };
    for (const auto &[typed, completed] : urls)
        EXPECT_EQ(complementURLString(typed), QString(completed)) << typed;
    const QString text = QString::fromUtf8("line \t\u3000");
    EXPECT_EQ(stringTailingWhiteSpace(text), QString::fromUtf8(" \t\u3000"));
    EXPECT_EQ(stringTrimmedTailingWihiteSpace(text), QString("line"));
    EXPECT_TRUE(stringTailingWhiteSpace("none").isEmpty());
}
