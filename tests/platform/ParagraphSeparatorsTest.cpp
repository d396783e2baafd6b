/*
 * Checks the scan for paragraph separators in UTF-16 text, where line feed, carriage return and
 * U+2029 count but the line separator U+2028 does not. A helper collects the reported offsets, so
 * that whole lists can be compared.
 */
#include "platform/text/ParagraphSeparators.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qsizetype> separators(const QString &text, qsizetype from = 0)
{
    std::vector<qsizetype> found;
    platform::forEachParagraphSeparator(reinterpret_cast<const char16_t *>(text.utf16()),
                                        text.size(), from,
                                        [&](qsizetype i) { found.push_back(i); });
    return found;
}

TEST(ParagraphSeparators, FindsLineFeedCarriageReturnAndParagraphSeparator)
{
    EXPECT_EQ(separators(QStringLiteral("a\nb\rc\u2029d\u2028e")),
              (std::vector<qsizetype>{1, 3, 5}));
}

TEST(ParagraphSeparators, FindsSeparatorsAtEveryOffsetOfALongText)
{
    // Longer than one vector step, with separators on every lane and in the scalar tail.
    QString text(53, QLatin1Char('x'));
    std::vector<qsizetype> expected;
    for (qsizetype i = 0; i < text.size(); i += 5) {
        // As i grows by 5, i % 3 runs 0, 2, 1, so the kinds take turns: line feed at 0, U+2029 at
        // 5, carriage return at 10.
        text[i] = i % 3 == 0 ? QChar(u'\n') : (i % 3 == 1 ? QChar(u'\r') : QChar(0x2029));
        expected.push_back(i);
    }
    EXPECT_EQ(separators(text), expected);
    // Starting at 6 passes over 0 and 5; offsets still count from the start of the text.
    EXPECT_EQ(separators(text, 6), std::vector<qsizetype>(expected.begin() + 2, expected.end()));
}

TEST(ParagraphSeparators, AnswersTheLengthWhenThereIsNone)
{
    const QString text(40, QChar(0x3042));
    EXPECT_EQ(platform::findParagraphSeparator(reinterpret_cast<const char16_t *>(text.utf16()),
                                               text.size(), 0),
              40);
    EXPECT_TRUE(platform::isParagraphSeparator(0x2029));
    EXPECT_FALSE(platform::isParagraphSeparator(0x2028));
}

} // namespace
