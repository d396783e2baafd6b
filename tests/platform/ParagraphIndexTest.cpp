/*
 * Checks an incrementally maintained paragraph index against a plain split of the same text. The
 * edit tests fill an index with reset(), change the string and the index together through edit(),
 * and compare the paragraph lengths with those of a second index filled from the edited string.
 * The other tests give paragraphs estimated or laid heights and read positions, counts and totals
 * back, so they also pin down what an edit may disturb.
 */
#include "platform/text/ParagraphIndex.h"
#include "support/RowNames.h"

#include <QString>
#include <gtest/gtest.h>

using platform::ParagraphIndex;

namespace {

// A length includes the separator that ends the paragraph, so the lengths add up to the text
// length: 2 + 3 + 1 + 2 + 0 = 8 for the eight characters of the first test.
std::vector<qsizetype> lengths(const ParagraphIndex &index)
{
    std::vector<qsizetype> result;
    for (qsizetype p = 0; p < index.paragraphCount(); ++p)
        result.push_back(index.record(p).length);
    return result;
}

// Replaces in text and in the index the same way.
void edit(QString &text, ParagraphIndex &index, qsizetype location, qsizetype length,
          const QString &replacement)
{
    // The string has to change first: the index is handed the text as it stands after the edit,
    // with the location and the length that were removed. The inserted length is not passed.
    text.replace(location, length, replacement);
    index.replace(text, location, length);
}

TEST(ParagraphIndex, SplitsAfterEachSeparatorWithAFinalEmptyParagraph)
{
    ParagraphIndex index;
    index.reset(QStringLiteral("a\nbc\r\u2029d\n"));
    EXPECT_EQ(lengths(index), (std::vector<qsizetype>{2, 3, 1, 2, 0}));
    // Even an empty text has one paragraph, of length 0, just as a text ending in a separator has
    // an empty last one.
    index.reset(QString());
    EXPECT_EQ(lengths(index), (std::vector<qsizetype>{0}));
}

TEST(ParagraphIndex, FindsParagraphsByCharacterAndByHeight)
{
    ParagraphIndex index;
    // With 10 per paragraph and nothing per character the paragraphs start at y 0, 10 and 20, so y
    // 15 falls in paragraph 1. Heights outside 0 to 30 go to the nearest end.
    index.setEstimate(10, 0);
    index.reset(QStringLiteral("ab\ncd\nef"));
    EXPECT_EQ(index.paragraphContaining(2).paragraph, 0);
    EXPECT_EQ(index.paragraphContaining(3).paragraph, 1);
    EXPECT_EQ(index.paragraphContaining(3).start, 3);
    EXPECT_EQ(index.paragraphContaining(8).paragraph, 2); // the end belongs to the last one
    EXPECT_EQ(index.paragraphAtY(15).paragraph, 1);
    EXPECT_EQ(index.paragraphAtY(-5).paragraph, 0);
    EXPECT_EQ(index.paragraphAtY(1000).paragraph, 2);
    EXPECT_DOUBLE_EQ(index.totalHeight(), 30);
}

TEST(ParagraphIndex, LaidHeightsReplaceEstimates)
{
    ParagraphIndex index;
    // The second value is added for each character, the separator included, so "abcd\n" counts
    // five.
    index.setEstimate(10, 0.5);
    index.reset(QStringLiteral("abcd\nef"));
    EXPECT_DOUBLE_EQ(index.heightOf(0), 12.5); // 10 + 0.5 × 5 characters
    // The laid height takes the place of the estimated 12.5, which moves paragraph 1 to y 30. The
    // one line record is what laidLineCount() then counts.
    index.setLaid(0, {platform::LineRecord{0, 4, 0, 30, 20, 40}}, 30);
    EXPECT_DOUBLE_EQ(index.paragraphAt(1).y, 30);
    EXPECT_EQ(index.firstUnlaidParagraph(), 1);
    EXPECT_EQ(index.laidLineCount(), 1);
    index.setUnlaid(0);
    EXPECT_EQ(index.firstUnlaidParagraph(), 0);
    EXPECT_EQ(index.laidLineCount(), 0);
}

// One replacement of length characters at location in before. The strings are UTF-8, while both
// numbers count the UTF-16 units of the QString made from them.
struct EditCase
{
    const char *name;
    const char *before;
    qsizetype location;
    qsizetype length;
    const char *replacement;
};

class ParagraphIndexEdits : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(ParagraphIndexEdits, MatchesAFreshSplit)
{
    const EditCase &c = GetParam();
    QString text = QString::fromUtf8(c.before);
    ParagraphIndex index;
    index.reset(text);
    edit(text, index, c.location, c.length, QString::fromUtf8(c.replacement));
    ParagraphIndex fresh;
    // By now text holds the edited string, so this is the split the updated index must agree with.
    fresh.reset(text);
    EXPECT_EQ(lengths(index), lengths(fresh)) << c.name;
    EXPECT_EQ(index.textLength(), text.size());
}

// The rows put edits at the borders where paragraphs join, split or stay as they are. For "delete
// across paragraphs", removing 6 characters at 1 from "ab\ncd\nef\ngh" leaves "af\ngh", with
// lengths 3 and 2.
const EditCase editCases[] = {
    {"type inside a paragraph", "ab\ncd\nef", 4, 0, "x"},
    {"insert a separator", "ab\ncd\nef", 4, 0, "\n"},
    {"delete a separator joins paragraphs", "ab\ncd\nef", 2, 1, ""},
    {"delete across paragraphs", "ab\ncd\nef\ngh", 1, 6, ""},
    {"append a separator at the end", "ab\ncd", 5, 0, "\n"},
    {"delete the final separator", "ab\ncd\n", 5, 1, ""},
    {"replace everything", "ab\ncd", 0, 5, "x\ny\nz"},
    {"type at the very start", "ab\ncd", 0, 0, "q"},
    {"type into an empty text", "", 0, 0, "a\nb"},
    {"type at the start of a later paragraph", "ab\ncd", 3, 0, "z"},
    {"type just before a separator", "ab\ncd", 2, 0, "z"},
    {"type inside the last paragraph", "ab\ncd", 4, 0, "xy"},
    {"delete inside a paragraph", "abc\ndef\ngh", 5, 2, ""},
    {"replace up to a separator", "abc\nde", 1, 2, "Q"},
    {"replace inside a paragraph with a line break", "abcd\nef", 1, 2, "x\ry"},
    {"type a paragraph separator inside a paragraph", "abcd\nef", 2, 0, "\u2029"},
};

INSTANTIATE_TEST_SUITE_P(Table, ParagraphIndexEdits, ::testing::ValuesIn(editCases),
                         vxtest::RowNameField());

TEST(ParagraphIndex, EditsInALargeIndexTouchOnlyTheirParagraphs)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    ParagraphIndex index;
    index.reset(text);
    // This paragraph lies behind both edits that follow. Its number shifts with them, but its
    // layout must survive.
    index.setLaid(4000, {platform::LineRecord{}}, 16);
    edit(text, index, index.paragraphAt(2000).start, 0, QStringLiteral("a\nb\nc"));
    // Each line here has 9 characters, so 30 take away paragraphs 100 to 102 and the first three
    // characters of 103.
    edit(text, index, index.paragraphAt(100).start, 30, QString());
    ParagraphIndex fresh;
    fresh.reset(text);
    EXPECT_EQ(lengths(index), lengths(fresh));
    EXPECT_EQ(index.laidParagraphCount(), 1); // the far paragraph kept its layout
    // Inserting many paragraphs at once splits blocks and still finds every paragraph.
    QString many;
    for (int i = 0; i < 3000; ++i)
        many += QStringLiteral("x\n");
    edit(text, index, 10, 0, many);
    fresh.reset(text);
    EXPECT_EQ(lengths(index), lengths(fresh));
    const auto position = index.paragraphContaining(text.size() - 3);
    EXPECT_EQ(position.paragraph, fresh.paragraphContaining(text.size() - 3).paragraph);
    EXPECT_EQ(position.start, fresh.paragraphContaining(text.size() - 3).start);
}

TEST(ParagraphIndex, TypingInsideALaidParagraphUnlaysOnlyIt)
{
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("paragraph %1\n").arg(i);
    ParagraphIndex index;
    index.setEstimate(10, 0);
    index.reset(text);
    for (qsizetype p = 0; p < index.paragraphCount(); ++p)
        index.setLaid(p, {platform::LineRecord{}, platform::LineRecord{}}, 20);
    const quint32 before = index.record(700).id;
    edit(text, index, index.paragraphAt(700).start + 3, 2, QStringLiteral("typed"));
    ParagraphIndex fresh;
    fresh.reset(text);
    EXPECT_EQ(lengths(index), lengths(fresh));
    EXPECT_EQ(index.textLength(), text.size());
    EXPECT_NE(index.record(700).id, before); // no cache keyed by the old id is used again
    EXPECT_EQ(index.firstUnlaidParagraph(), 700);
    EXPECT_EQ(index.laidParagraphCount(), index.paragraphCount() - 1);
    EXPECT_EQ(index.laidLineCount(), 2 * (index.paragraphCount() - 1));
    // The edited paragraph falls back to its estimate of 10 while the other 1500 keep 20: 1501 ×
    // 20 − 10 = 30010.
    EXPECT_DOUBLE_EQ(index.totalHeight(), 20.0 * double(index.paragraphCount()) - 10);
    const qsizetype far = text.size() - 4;
    EXPECT_EQ(index.paragraphContaining(far).start, fresh.paragraphContaining(far).start);
    EXPECT_DOUBLE_EQ(index.paragraphAt(701).y, 701 * 20.0 - 10);
}

TEST(ParagraphIndex, AdvanceWalksEveryParagraphInOrder)
{
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("p\n");
    ParagraphIndex index;
    index.reset(text);
    auto position = index.paragraphAt(0);
    // Paragraph 0 is counted here because advance() moves on before the body runs. It answers
    // false at the last paragraph, the empty one at 3000, giving 1501.
    qsizetype count = 1;
    while (index.advance(position)) {
        ++count;
        EXPECT_EQ(position.start, 2 * position.paragraph);
    }
    EXPECT_EQ(count, index.paragraphCount());
}

} // namespace
