/*
 * Checks the tables that map characters to paragraphs or to visual lines. The layout mode decides
 * which table is built: paragraph starts when layout may be non-contiguous, visual lines when it
 * is contiguous. updateLineInfoArray() builds the table from a given character on and returns the
 * number of entries, and queries come after it. An edit leaves the table stale until another such
 * call or a sufficient number of idle ticks brings it up to date.
 */
#include "views/Vx5LineTables.h"

#include "ViewsTestSupport.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

using platform::Range;

namespace {

struct Fixture
{
    explicit Fixture(const QString &text, bool contiguous)
        : storage(text), container(QSizeF(300, 1e7)), tables(&layout)
    {
        layout.setBackgroundLayoutEnabled(false);
        layout.setAllowsNonContiguousLayout(!contiguous);
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
    }
    std::vector<quint32> paragraphs() const
    {
        // Copied out of the raw array, so the result stays usable when a later rebuild changes or
        // enlarges the table.
        return std::vector<quint32>(tables.paraInfoArray(),
                                    tables.paraInfoArray() + tables.paraInfoArrayCount());
    }
    platform::TextStorage storage;
    platform::TextContainer container;
    platform::LayoutManager layout;
    // Built with the address of layout, so it is declared after it and destroyed before it.
    Vx5LineTables tables;
};

TEST(Vx5LineTables, ParagraphTableOfTwoLines)
{
    Fixture f(QStringLiteral("a\nb\n"), false);
    EXPECT_EQ(f.tables.updateLineInfoArray(0), 3u);
    // Each entry is the start of a paragraph; 4 is the empty paragraph behind the final line feed.
    // A text that does not end in a line feed gets no entry at its end.
    EXPECT_EQ(f.paragraphs(), (std::vector<quint32>{0, 2, 4}));
    EXPECT_EQ(f.tables.paraInfoArrayIndexOfCharacter(3), 1u); // the final line feed
    EXPECT_EQ(f.tables.paraInfoArrayIndexOfCharacter(4), 2u);
    EXPECT_EQ(f.tables.paraInfoArrayIndexOfCharacter(1), 0u);
    EXPECT_EQ(f.tables.paraIndexOfCharacter(2), 1u);
}

TEST(Vx5LineTables, AnEmptyTextHasAnEmptyVisualLineTable)
{
    Fixture f(QString(), true);
    // An empty text does not get even one empty line in this mode, so callers cannot count on a
    // first entry.
    EXPECT_EQ(f.tables.updateLineInfoArray(0), 0u);
    EXPECT_EQ(f.tables.linesTotal(), 0u);
    EXPECT_EQ(f.tables.parasTotal(), 0u);
}

TEST(Vx5LineTables, TheParagraphTableGrowsByAFifthAtFourFifths)
{
    Fixture f(QString(800, QLatin1Char('\n')), false);
    EXPECT_EQ(f.tables.paraInfoArrayCapacity(), 1000u);
    EXPECT_EQ(f.tables.updateLineInfoArray(0), 801u);
    // 801 entries pass four fifths of the capacity, 800 of 1000, so it grows by a fifth: 1000 +
    // 200 = 1200.
    EXPECT_EQ(f.tables.paraInfoArrayCapacity(), 1200u);
}

TEST(Vx5LineTables, VisualLinesCarryRangesAndParagraphs)
{
    Fixture f(QStringLiteral("one\ntwo three four five six seven eight nine ten\n\nlast"), true);
    // Narrower than the 300 of the fixture, so that the long second paragraph wraps and the four
    // paragraphs give more than four lines.
    f.container.setWidth(120);
    const quint32 count = f.tables.updateLineInfoArray(0);
    ASSERT_GT(count, 4u);
    const auto &lines = f.tables.lineInfoArray();
    EXPECT_EQ(lines[0].charIndex(), 0u);
    // The length includes the line feed: three letters and one LF.
    EXPECT_EQ(lines[0].charLength(), 4u);
    EXPECT_EQ(lines[1].paraIndex(), 1u);
    EXPECT_EQ(lines.back().paraIndex(), 3u);
    EXPECT_EQ(f.tables.parasTotal(), 4u);
    EXPECT_EQ(f.tables.linesTotal(), count);
    // The link points at the neighbouring entry inside the array, so it must not be kept across a
    // rebuild.
    EXPECT_EQ(lines[0].nextLineInfo(), &lines[1]);
    EXPECT_EQ(lines.back().nextLineInfo(), nullptr);
    // The height is stored as a whole number, with the fraction of the rectangle's height cut off.
    EXPECT_EQ(lines[0].lineHeight(), quint32(lines[0].fragmentRect().height()));
    // Each line must be found again from its first character and from the middle of its rectangle.
    for (quint32 i = 0; i < count; ++i) {
        EXPECT_EQ(f.tables.lineIndexOfCharacter(lines[i].charIndex()), i);
        EXPECT_EQ(f.tables.lineIndexOfPoint(lines[i].fragmentRect().center()), i);
        EXPECT_EQ(f.tables.lineRangeAtLineIndex(i).location, qsizetype(lines[i].charIndex()));
    }
    // One past the last line gives an empty range at the end of the text, not an error.
    EXPECT_EQ(f.tables.lineRangeAtLineIndex(count), (Range{f.storage.length(), 0}));
    EXPECT_EQ(f.tables.paraIndexOfCharacter(f.storage.length()), 3u);
}

TEST(Vx5LineTables, ARebuildFromEarlyCharactersStartsAtTheFirstLine)
{
    Fixture f(QStringLiteral("a\nb\nc\nd"), true);
    f.tables.updateLineInfoArray(0);
    // The start, 100, lies behind the end of this text of 7 characters. All four lines must still
    // be there afterwards.
    EXPECT_EQ(f.tables.updateLineInfoArray(100), 4u);
}

TEST(Vx5LineTables, QueriesOfTheOtherLayoutModeAreLoggedAndAnswerZero)
{
    Fixture paragraphs(QStringLiteral("a\nb"), false);
    // Created before the queries, because it collects messages only while it is alive. The answer
    // 0 is also a valid index, so only the message shows that a query was refused.
    vxviews::MessageLog log;
    EXPECT_EQ(paragraphs.tables.lineIndexOfCharacter(2), 0u);
    Fixture lines(QStringLiteral("a\nb"), true);
    EXPECT_EQ(lines.tables.paraInfoArrayIndexOfCharacter(2), 0u);
    EXPECT_EQ(log.messages(),
              (QStringList{QStringLiteral("Can't calculate lineIndex when Non contiguous Layout!!"),
                           QStringLiteral("Can't calculate paraInfoArrayIndex when Contiguous "
                                          "Layouting!!")}));
}

TEST(Vx5LineTables, EditsMarkTheParagraphTableStaleUntilTheSecondTick)
{
    Fixture f(QStringLiteral("a\nb\nc"), false);
    f.tables.updateLineInfoArray(0);
    f.tables.setInProcessEditing(true);
    f.storage.replaceCharacters(Range{0, 0}, QStringLiteral("x\n"));
    // Two characters were inserted at 0: the range covers the new text, and the last number is the
    // growth in length. The report falls between the two calls that switch the editing state on
    // and off.
    f.tables.didTextEdited(platform::TextEdit{platform::TextEditedCharacters, Range{0, 2}, 2});
    f.tables.setInProcessEditing(false);
    EXPECT_EQ(f.tables.updateParaInfoTimerCounter(), 2);
    // The edit began at character 0, so the table is stale from its very start.
    EXPECT_EQ(f.tables.invalidCharacterIndex(), 0u);
    EXPECT_TRUE(f.tables.idleTickRebuild()); // the first table build (number strip request)
    // Ending an edit sets the countdown to 2 again, so the first tick only counts down and the
    // second one rebuilds.
    f.tables.setInProcessEditing(false);
    EXPECT_FALSE(f.tables.idleTickRebuild());
    EXPECT_TRUE(f.tables.idleTickRebuild());
    EXPECT_EQ(f.paragraphs(), (std::vector<quint32>{0, 2, 4, 6}));
    // NoIndex means that no part of the table is stale any more.
    EXPECT_EQ(f.tables.invalidCharacterIndex(), Vx5LineTables::NoIndex);
}

TEST(Vx5LineTables, RebuildsFromTheStalePointMatchFullRebuilds)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("paragraph %1\n").arg(i);
    Fixture f(text, false);
    f.tables.updateLineInfoArray(0);
    struct Edit
    {
        qsizetype location, length;
        QString replacement;
    };
    const Edit edits[] = {{5, 0, QStringLiteral("x")},
                          {20000, 0, QStringLiteral("a\nb\n")},
                          {100, 300, QString()},
                          {f.storage.length() - 40, 40, QStringLiteral("\n\n")},
                          {0, 0, QStringLiteral("\n")}};
    for (const Edit &edit : edits) {
        f.storage.replaceCharacters(Range{edit.location, edit.length}, edit.replacement);
        // Only the part from the edit on is rebuilt here, while the fresh fixture reads the same
        // text from 0. An entry wrongly kept before the edit, or not moved behind it, shows up as
        // a difference.
        f.tables.updateLineInfoArray(edit.location);
        Fixture fresh(f.storage.string(), false);
        fresh.tables.updateLineInfoArray(0);
        EXPECT_EQ(f.paragraphs(), fresh.paragraphs()) << "after an edit at " << edit.location;
    }
}

} // namespace
