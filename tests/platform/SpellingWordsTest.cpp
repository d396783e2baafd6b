/*
 * Covers the helpers that decide which parts of a text are worth spell checking and where a word
 * begins and ends. The cases compare ranges, or the words cut out by those ranges, against texts
 * in several scripts. Positions count UTF-16 units, as QString does.
 */
#include "platform/text/SpellingWords.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

QStringList wordsOf(const QString &text)
{
    QStringList words;
    for (const Range &word : spelling::checkableWords(text))
        words.append(text.mid(word.location, word.length));
    return words;
}

struct WordsCase
{
    const char16_t *text;
    QStringList words;
};

TEST(SpellingWords, OnlyWordsOfSpacedScriptsAreChecked)
{
    // A word is passed over as a whole when it is a single letter, holds digits or an underscore,
    // has a capital after a small letter, or belongs to a file name, path or address. Quotes
    // around a word are left out of its range, but an apostrophe inside it stays.
    const WordsCase cases[] = {
        {u"Thsi is wrnog.", {"Thsi", "is", "wrnog"}},
        {u"don't and don\u2019t", {"don't", "and", "don\u2019t"}},
        {u"'quoted' words", {"quoted", "words"}},
        {u"a I x", {}},
        {u"日本語の文章です。", {}},
        {u"漢字とwordが混ざる", {"word"}},
        {u"ｆｕｌｌｗｉｄｔｈ letters", {"letters"}},
        {u"ภาษาไทย", {}},
        {u"café naïve Straße", {"café", "naïve", "Straße"}},
        {u"abc123 x86 item_name", {}},
        {u"see example.com or file.txt now", {"see", "or", "now"}},
        {u"/usr/share path", {"path"}},
        {u"user@example mail", {"mail"}},
        {u"camelCase iPhone McDonald Title", {"Title"}},
        {u"UPPER lower", {"UPPER", "lower"}},
        {u"end.", {"end"}},
        {u"", {}},
    };
    for (const WordsCase &row : cases) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(wordsOf(text), row.words);
    }
}

TEST(SpellingWords, RangesGrowToWholeWordsWithinALimit)
{
    const QString text = QStringLiteral("one two three");
    EXPECT_EQ(spelling::extendToWordBoundaries(text, Range{5, 0}), (Range{4, 3}));
    EXPECT_EQ(spelling::extendToWordBoundaries(text, Range{5, 5}), (Range{4, 9}));
    // The range holds only the space between two words, yet touches both, so it grows to 0 and to
    // 7.
    EXPECT_EQ(spelling::extendToWordBoundaries(text, Range{3, 1}), (Range{0, 7}));
    // The limit counts for each side: the start needs one step to reach 8, while the end stops two
    // steps on at 11, inside "three".
    EXPECT_EQ(spelling::extendToWordBoundaries(text, Range{9, 0}, 2), (Range{8, 3}));
    const QString long_ = QString(200, QLatin1Char('a'));
    // 100 - 64 is 36 and 100 + 64 is 164, which gives a length of 128 although the word runs on.
    EXPECT_EQ(spelling::extendToWordBoundaries(long_, Range{100, 0}, 64), (Range{36, 128}));
}

TEST(SpellingWords, TheWordEndingAtAPosition)
{
    const QString text = QStringLiteral("say don't stop");
    EXPECT_EQ(spelling::wordEndingAt(text, 9), (Range{4, 5}));
    EXPECT_EQ(spelling::wordEndingAt(text, 3), (Range{0, 3}));
    // Position 4 lies just after a space, where a word starts but none ends.
    EXPECT_TRUE(spelling::wordEndingAt(text, 4).isEmpty());
    EXPECT_TRUE(spelling::wordEndingAt(text, 0).isEmpty());
    EXPECT_EQ(spelling::wordEndingAt(text, text.size()), (Range{10, 4}));
}

} // namespace
