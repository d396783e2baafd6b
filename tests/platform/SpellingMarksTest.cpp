/*
 * Exercises SpellingMarks, which keeps two sets of ranges for a text: the words found wrong and
 * the stretches still to be checked. reset makes the whole text unchecked, check asks the
 * dictionary about words in the given range, and textEdited shifts or drops marks and makes the
 * edited place unchecked again. The marks hold positions and no text, so each change to the string
 * must be followed by a matching textEdited before the next check.
 */
#include "platform/text/SpellingMarks.h"

#include "platform/text/TextStorage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A dictionary that knows every word but the ones listed, and counts what it was asked.
struct FakeDictionary
{
    QStringList wrong = {"wrnog", "teh", "spleling"};
    QStringList asked;
    // The returned function points back at this object, so the dictionary must outlive it; asked
    // keeps growing until a test clears it.
    SpellingMarks::WordCheck check()
    {
        return [this](QStringView word) {
            asked.append(word.toString());
            return !wrong.contains(word.toString());
        };
    }
};

// Cuts the marked ranges out of the text, which must be the same state of the text the marks were
// last told about.
QStringList marked(const SpellingMarks &marks, const QString &text)
{
    QStringList words;
    for (const Range &range : marks.misspelled())
        words.append(text.mid(range.location, range.length));
    return words;
}

TEST(SpellingMarks, OnlyWhatIsAskedForIsChecked)
{
    const QString text = QStringLiteral("teh start and a wrnog middle and teh end");
    FakeDictionary dictionary;
    SpellingMarks marks;
    marks.reset(text.size());
    // The ten characters are "teh start ", so the range ends after a space and cuts no word. The
    // text passed along is the matching slice and not the whole string.
    const Range shown{0, 10};
    EXPECT_TRUE(marks.check(shown, QStringView(text).mid(0, 10), dictionary.check()));
    EXPECT_EQ(marked(marks, text), QStringList({"teh"}));
    EXPECT_EQ(dictionary.asked, QStringList({"teh", "start"}));
    // Asked again, nothing is checked twice.
    dictionary.asked.clear();
    EXPECT_FALSE(marks.check(shown, QStringView(text).mid(0, 10), dictionary.check()));
    EXPECT_TRUE(dictionary.asked.isEmpty());
    // The wider range includes the part already done; only the rest reaches the dictionary, and
    // the earlier mark stays.
    marks.check(Range{0, text.size()}, text, dictionary.check());
    EXPECT_EQ(marked(marks, text), QStringList({"teh", "wrnog", "teh"}));
    EXPECT_FALSE(dictionary.asked.contains("start"));
    EXPECT_TRUE(marks.unchecked().isEmpty());
}

TEST(SpellingMarks, MarksFollowEditsAndAnEditedWordIsJudgedAgain)
{
    QString text = QStringLiteral("one wrnog two teh");
    FakeDictionary dictionary;
    SpellingMarks marks;
    marks.reset(text.size());
    marks.check(Range{0, text.size()}, text, dictionary.check());
    ASSERT_EQ(marks.misspelled(), (QVector<Range>{{4, 5}, {14, 3}}));

    // "wrnog" becomes "wrong": its mark goes, the mark after it moves by nothing.
    text.replace(6, 2, QStringLiteral("on"));
    // The edit's range covers the new characters, here two for two, so the length change is 0. The
    // second range is the whole word around it, {4, 5}, and that is what becomes unchecked, not
    // just the two letters.
    TextEdit edit{TextEditedCharacters, Range{6, 2}, 0};
    marks.textEdited(edit, Range{4, 5});
    EXPECT_EQ(marks.misspelled(), (QVector<Range>{{14, 3}}));
    EXPECT_EQ(marks.unchecked(), (QVector<Range>{{4, 5}}));
    dictionary.asked.clear();
    marks.check(Range{0, text.size()}, text, dictionary.check());
    EXPECT_EQ(dictionary.asked, QStringList({"wrong"}));
    EXPECT_EQ(marked(marks, text), QStringList({"teh"}));

    // Text put before everything moves the marks with it.
    text.insert(0, QStringLiteral("teh "));
    // Four characters go in at 0, so the mark at 14 moves to 18. The new "teh" is unchecked and
    // gets its own mark only from the next check.
    marks.textEdited(TextEdit{TextEditedCharacters, Range{0, 4}, 4}, Range{0, 4});
    EXPECT_EQ(marks.misspelled(), (QVector<Range>{{18, 3}}));
    marks.check(Range{0, text.size()}, text, dictionary.check());
    EXPECT_EQ(marked(marks, text), QStringList({"teh", "teh"}));

    // Deleting a marked word takes its mark along.
    text.remove(18, 3);
    // After a deletion the edit's range is empty and the change is -3, which means the old text
    // had three characters at 18. The mark {18, 3} lay wholly in them and goes.
    marks.textEdited(TextEdit{TextEditedCharacters, Range{18, 0}, -3}, Range{14, 4});
    EXPECT_EQ(marks.misspelled(), (QVector<Range>{{0, 3}}));
}

TEST(SpellingMarks, TheWordBeingTypedWaitsUntilItIsFinished)
{
    QString text = QStringLiteral("a spleling");
    FakeDictionary dictionary;
    SpellingMarks marks;
    marks.reset(text.size());
    // The last argument is the caret. "spleling" covers 2 to 10 and ends right at it, so it is
    // neither asked about nor marked and stays unchecked.
    EXPECT_FALSE(marks.check(Range{0, text.size()}, text, dictionary.check(), text.size()));
    EXPECT_TRUE(marks.misspelled().isEmpty());
    EXPECT_EQ(marks.unchecked(), (QVector<Range>{{2, 8}}));
    text += QLatin1Char(' ');
    // With the space typed the caret is at 11 while the word still ends at 10, so the next check
    // judges it.
    marks.textEdited(TextEdit{TextEditedCharacters, Range{10, 1}, 1}, Range{2, 9});
    marks.check(Range{0, text.size()}, text, dictionary.check(), text.size());
    EXPECT_EQ(marked(marks, text), QStringList({"spleling"}));
}

TEST(SpellingMarks, ClearedMarksCheckNothing)
{
    FakeDictionary dictionary;
    SpellingMarks marks;
    marks.clear();
    const QString text = QStringLiteral("teh");
    EXPECT_FALSE(marks.check(Range{0, 3}, text, dictionary.check()));
    EXPECT_TRUE(dictionary.asked.isEmpty());
}

} // namespace
