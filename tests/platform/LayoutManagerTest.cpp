/*
 * Checks how LayoutManager turns the text of a TextStorage into line fragments within a
 * TextContainer, and how it maps between characters, points and rectangles. A fixture joins the
 * three with a fixed font and with background layout off, so layout happens on request unless a
 * test turns it back on. Tests then query the layout manager, often edit the storage or change its
 * breaking rules, and query again. Expected widths are measured from the same font, and character
 * positions serve as glyph indexes throughout.
 */
#include "platform/text/LayoutManager.h"

#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Exposes the line breaking rules as a plain field. Assigning to it notifies nobody, so a test
// that changes the rules calls invalidateLineBreaking() afterwards and before it asks for lines.
class LayoutRuledStorage : public TextStorage
{
public:
    using TextStorage::TextStorage;
    LineBreakRules rules;
    LineBreakRules lineBreakRules() const override { return rules; }
};

// Sized in pixels so that metrics do not vary with screen resolution. Tests measure a cell from
// this font rather than assume a width.
QFont testFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(14);
    return font;
}

// One storage, one layout manager, one container of a given width, no background layout.
struct LayoutFixture
{
    explicit LayoutFixture(const QString &text, qreal width = 200)
        : storage(text), container(QSizeF(width, 1e7))
    {
        layout.setBackgroundLayoutEnabled(false);
        layout.setFont(testFont());
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
    }
    // The order of these members matters: they are destroyed in reverse, so the layout manager
    // goes first, while the storage and container it was given still exist.
    LayoutRuledStorage storage;
    TextContainer container;
    LayoutManager layout;
};

// Collects the character range of each line over the whole text. Enumerating asks for the layout
// of all of it, so this does not suit tests that count what has been laid out.
std::vector<Range> linesOf(LayoutManager &layout)
{
    std::vector<Range> lines;
    layout.enumerateLineFragments(Range{0, layout.numberOfGlyphs()}, [&](const LineFragment &f) {
        lines.push_back(f.characterRange);
        return true;
    });
    return lines;
}

TEST(LayoutManager, WrapsParagraphsIntoStackedLineFragments)
{
    LayoutFixture f(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta\nshort"), 120);
    const std::vector<Range> lines = linesOf(f.layout);
    ASSERT_GT(lines.size(), 3u);
    // Each line must start where the one before ended and must not be empty, so the lines cover
    // the text without gap or overlap.
    qsizetype next = 0;
    for (const Range &line : lines) {
        EXPECT_EQ(line.location, next);
        EXPECT_GT(line.length, 0);
        next = line.end();
    }
    EXPECT_EQ(next, f.storage.length());
    const QRectF first = f.layout.lineFragmentRectForGlyphAtIndex(0);
    const QRectF second = f.layout.lineFragmentRectForGlyphAtIndex(lines[1].location);
    EXPECT_DOUBLE_EQ(first.top(), 0);
    EXPECT_DOUBLE_EQ(second.top(), first.bottom());
    // The fragment spans the whole container width however short its text is; the used rectangle
    // covers the part taken up.
    EXPECT_DOUBLE_EQ(first.width(), 120);
    EXPECT_LE(f.layout.lineFragmentUsedRectForGlyphAtIndex(0).width(), 120);
}

TEST(LayoutManager, LineSeparatorEndsALineInsideTheParagraph)
{
    LayoutFixture f(QStringLiteral("one\u2028two\nthree"), 1000);
    const std::vector<Range> lines = linesOf(f.layout);
    ASSERT_EQ(lines.size(), 3u);
    // Three letters and the separator, which belongs to the line it ends. It starts a new line but
    // no new paragraph, hence three lines and two paragraphs.
    EXPECT_EQ(lines[0], (Range{0, 4}));
    EXPECT_EQ(lines[1], (Range{4, 4})); // "two" and its line feed
    EXPECT_EQ(f.layout.paragraphCount(), 2);
}

TEST(LayoutManager, NoWrapContainerKeepsEachParagraphOnOneLine)
{
    LayoutFixture f(QString(500, QLatin1Char('x')) + QStringLiteral("\nyy"),
                    TextContainer::NoWrapWidth);
    EXPECT_EQ(linesOf(f.layout).size(), 2u);
    EXPECT_GT(f.layout.usedRectForTextContainer().width(), 500);
}

TEST(LayoutManager, JapaneseRulesKeepPunctuationOffTheLineStart)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("あいうえお。");
    LayoutFixture f(text);
    f.storage.rules.mode = LineBreakMode::JapaneseRules;
    f.storage.rules.hanging = CharacterSet(QStringLiteral("。"));
    const qreal cell = QFontMetricsF(testFont()).horizontalAdvance(QChar(0x3042));
    // Five kana and the cell kept for a hanging character.
    const qreal padding = f.container.lineFragmentPadding();
    // Room for six cells between the paddings, plus one pixel against rounding. One cell is held
    // back for the hanging mark, so five kana fill the line and the full stop hangs in the sixth.
    f.container.setWidth(6 * cell + 2 * padding + 1);
    f.storage.invalidateLineBreaking();
    const std::vector<Range> lines = linesOf(f.layout);
    ASSERT_GT(lines.size(), 10u);
    for (const Range &line : lines) {
        EXPECT_NE(text[line.location], QChar(0x3002)) << "line at " << line.location;
        // The text repeats every six characters, so correct breaks give 40 equal lines, each
        // ending in its full stop.
        EXPECT_EQ(line.length, 6) << "line at " << line.location;
        const QVector<QRectF> last = f.layout.rectsForCharacterRange(Range{line.end() - 1, 1});
        ASSERT_EQ(last.size(), 1);
        // A hanging mark uses the cell kept for it and must not run into the right padding.
        EXPECT_LE(last[0].right(), f.container.width() - padding) << "line at " << line.location;
    }
}

TEST(LayoutManager, AnyCharacterModeBreaksInsideWords)
{
    LayoutFixture f(QStringLiteral("abcdefghij klmnopqrstuvwxyz"));
    f.storage.rules.mode = LineBreakMode::AnyCharacter;
    const qreal cell = QFontMetricsF(testFont()).horizontalAdvance(QLatin1Char('a'));
    // The half pixel lets seven cells fit despite rounding but not an eighth, so the break falls
    // inside the ten-letter word.
    f.container.setWidth(7 * cell + 2 * f.container.lineFragmentPadding() + 0.5);
    f.storage.invalidateLineBreaking();
    EXPECT_EQ(linesOf(f.layout).front(), (Range{0, 7}));
}

TEST(LayoutManager, AContainerNarrowerThanOneCharacterStillAdvances)
{
    LayoutFixture f(QStringLiteral("あいうえお"));
    f.storage.rules.mode = LineBreakMode::JapaneseRules;
    // Leaves one pixel for text. A line still has to take one character, or layout would make no
    // progress; five characters therefore give five lines.
    f.container.setWidth(2 * f.container.lineFragmentPadding() + 1);
    f.storage.invalidateLineBreaking();
    EXPECT_EQ(linesOf(f.layout).size(), 5u);
}

TEST(LayoutManager, NonContiguousLayoutLaysOutOnlyWhatIsAskedFor)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("paragraph %1\n").arg(i);
    LayoutFixture f(text);
    // The height covers all 20000 paragraphs although fewer than 20 end up laid out, so most of it
    // must come from an estimate.
    const qreal bottom = f.layout.usedRectForTextContainer().height();
    const Range visible = f.layout.glyphRangeForBoundingRect(QRectF(0, bottom - 100, 200, 100));
    EXPECT_EQ(visible.end(), f.storage.length());
    EXPECT_LT(f.layout.paragraphIndex().laidParagraphCount(), 20);
    // Still 0, because the query laid out paragraphs at the end and left the first one alone.
    EXPECT_EQ(f.layout.firstUnlaidCharacterIndex(), 0);
    EXPECT_FALSE(f.layout.isLayoutComplete());
}

TEST(LayoutManager, ContiguousLayoutLaysOutEverythingBeforeAQuery)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    LayoutFixture f(text);
    f.layout.setAllowsNonContiguousLayout(false);
    const qsizetype middle = text.size() / 2;
    // Called for its effect: with non-contiguous layout off, asking about the middle first lays
    // out everything before it.
    f.layout.lineFragmentRectForGlyphAtIndex(middle);
    EXPECT_GT(f.layout.firstUnlaidCharacterIndex(), middle);
    f.layout.ensureLayoutUpToCharacterIndex(text.size());
    EXPECT_TRUE(f.layout.isLayoutComplete());
    EXPECT_EQ(f.layout.numberOfLaidLines(), 301); // and the empty last line
}

TEST(LayoutManager, BackgroundLayoutReportsCompletionAtTheEnd)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    LayoutFixture f(text);
    // Connected before background layout starts, so no signal can be missed.
    QSignalSpy completed(&f.layout, &LayoutManager::layoutCompleted);
    f.layout.setBackgroundLayoutEnabled(true);
    // The bound on the rounds makes a stalled layout fail at the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 2000 && !f.layout.isLayoutComplete(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(f.layout.isLayoutComplete());
    QCoreApplication::processEvents();
    ASSERT_FALSE(completed.isEmpty());
    // Looks at the last signal, as earlier ones may report partial progress. Its arguments are the
    // end of the laid out text and whether layout is complete.
    EXPECT_TRUE(completed.last().at(1).toBool());
    EXPECT_EQ(completed.last().at(0).value<qsizetype>(), f.storage.length());
}

TEST(LayoutManager, EditsRelayOutOnlyTheTouchedParagraphs)
{
    LayoutFixture f(QStringLiteral("first\nsecond\nthird"));
    f.layout.ensureLayoutUpToCharacterIndex(f.storage.length());
    // Inserting at 6, the start of "second", makes four paragraphs of three. Two keep their
    // layout, and the query at 7 then lays out "new" with its line feed, range {6, 4}.
    f.storage.replaceCharacters(Range{6, 0}, QStringLiteral("new\n"));
    EXPECT_EQ(f.layout.paragraphCount(), 4);
    EXPECT_EQ(f.layout.paragraphIndex().laidParagraphCount(), 2);
    EXPECT_EQ(f.layout.lineFragmentForGlyphAtIndex(7).characterRange, (Range{6, 4}));
}

TEST(LayoutManager, PointsAndCharactersMapBothWays)
{
    LayoutFixture f(QStringLiteral("hello world\nsecond line"), 1000);
    const QPointF location = f.layout.locationForGlyphAtIndex(4);
    const QRectF line = f.layout.lineFragmentRectForGlyphAtIndex(4);
    EXPECT_EQ(f.layout.glyphIndexForPoint(QPointF(location.x() + 1, line.center().y())), 4);
    // Half a pixel left of glyph 4 still gives 4: this call picks the nearest position between
    // characters, while glyphIndexForPoint picks the glyph under the point.
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(location.x() - 0.5, line.center().y())), 4);
    const QRectF second = f.layout.lineFragmentRectForGlyphAtIndex(15);
    // Right of the last line gives 23, the length of the text and so a position after its final
    // character. Points above the text give 0 and points below it 23.
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(5000, second.center().y())), 23);
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(0, -10)), 0);
    EXPECT_EQ(f.layout.characterIndexForPoint(QPointF(5000, 5000)), 23);
}

TEST(LayoutManager, SelectionRectsReachTheRightEdgeAcrossLineEnds)
{
    LayoutFixture f(QStringLiteral("abc\ndef"), 300);
    // Covers "bc", the line feed and "d". Because the line feed is included, the first rectangle
    // runs to the container's edge, while the second stops after "d".
    const QVector<QRectF> rects = f.layout.rectsForCharacterRange(Range{1, 4});
    ASSERT_EQ(rects.size(), 2);
    EXPECT_DOUBLE_EQ(rects[0].right(), 300);
    EXPECT_LT(rects[1].right(), 300);
    EXPECT_DOUBLE_EQ(rects[1].top(), rects[0].bottom());
}

TEST(LayoutManager, ExtraLineFragmentFollowsAFinalLineFeed)
{
    LayoutFixture f(QStringLiteral("abc\n"));
    f.layout.ensureLayoutUpToCharacterIndex(4);
    const QRectF extra = f.layout.extraLineFragmentRect();
    EXPECT_FALSE(extra.isEmpty());
    EXPECT_DOUBLE_EQ(extra.top(), f.layout.lineFragmentRectForGlyphAtIndex(0).bottom());
    LayoutFixture plain(QStringLiteral("abc"));
    EXPECT_TRUE(plain.layout.extraLineFragmentRect().isEmpty());
    // Braces are needed here: with parentheses this would declare a function. Empty text has an
    // extra line too, though no line feed precedes it.
    LayoutFixture empty{QString()};
    EXPECT_FALSE(empty.layout.extraLineFragmentRect().isEmpty());
}

TEST(LayoutManager, TemporaryAttributesMoveWithEdits)
{
    LayoutFixture f(QStringLiteral("abcdef"));
    // Covers "de". Two characters inserted at the front move the range from {3, 2} to {5, 2}.
    f.layout.addTemporaryAttribute(ForegroundColorAttributeName, QColor(Qt::red), Range{3, 2});
    f.storage.replaceCharacters(Range{0, 0}, QStringLiteral("xx"));
    Range effective;
    EXPECT_TRUE(
        f.layout.temporaryAttributesAt(5, &effective).contains(ForegroundColorAttributeName));
    EXPECT_EQ(effective, (Range{5, 2}));
    EXPECT_TRUE(f.storage.attributesAt(5).isEmpty()); // not part of the text
}

TEST(LayoutManager, SeveralLayoutManagersShareOneStorage)
{
    LayoutFixture f(QStringLiteral("alpha beta gamma delta epsilon zeta"), 100);
    // Declared before the layout manager that uses it, so it is destroyed after it.
    TextContainer wide(QSizeF(2000, 1e7));
    LayoutManager other;
    other.setBackgroundLayoutEnabled(false);
    other.setFont(testFont());
    other.setTextContainer(&wide);
    f.storage.addLayoutManager(&other);
    EXPECT_GT(linesOf(f.layout).size(), 1u);
    EXPECT_EQ(linesOf(other).size(), 1u);
    // The edit is made once, on the storage, and must reach the second layout manager without any
    // call to it.
    f.storage.replaceCharacters(Range{0, 5}, QStringLiteral("A"));
    EXPECT_EQ(other.numberOfGlyphs(), f.storage.length());
    EXPECT_EQ(linesOf(other).front().length, f.storage.length());
    // Detached before it goes out of scope, since the storage in the fixture outlives it.
    f.storage.removeLayoutManager(&other);
    EXPECT_EQ(other.textStorage(), nullptr);
}

TEST(LayoutManager, ControlCharactersCanBeShownWithoutChangingIndexes)
{
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
    // "b" would become part of it.
    LayoutFixture f(QStringLiteral("a\x01"
                                   "b"),
                    1000);
    // The position of "b" shows the width given to the control character before it.
    const qreal hidden = f.layout.locationForGlyphAtIndex(2).x();
    f.layout.setShowsControlCharacters(true);
    EXPECT_GT(f.layout.locationForGlyphAtIndex(2).x(), hidden);
    EXPECT_EQ(f.layout.numberOfGlyphs(), 3);
}

} // namespace
