// The paragraph style: its archive, and how the layout manager places lines and tabs by it.
#include "platform/text/ParagraphStyle.h"

#include "platform/Archive.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A text storage, a container and a layout manager wired together, so that a test can set styles
// on the text and ask where glyphs land.
struct Fixture
{
    // The height of 1e7 leaves room for far more lines than these texts have, so only the width
    // shapes the layout.
    explicit Fixture(const QString &text, qreal width = 300)
        : storage(text), container(QSizeF(width, 1e7))
    {
        layout.setBackgroundLayoutEnabled(false);
        // A fixed-pitch font lets a test measure glyphs in one text and expect the same width from
        // other letters.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(14);
        layout.setFont(font);
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
    }
    void setStyle(Range range, const ParagraphStyle &style)
    {
        storage.addAttribute(range, ParagraphStyleAttributeName, QVariant::fromValue(style));
    }
    // Members are destroyed in reverse order, so the layout manager goes first, while the storage
    // and the container it was connected to still exist.
    TextStorage storage;
    TextContainer container;
    LayoutManager layout;
};

ParagraphStyle fullStyle()
{
    ParagraphStyle style;
    style.alignment = TextAlignment::Center;
    style.baseWritingDirection = WritingDirection::LeftToRight;
    style.firstLineHeadIndent = 12;
    style.headIndent = 24;
    style.tailIndent = -8;
    style.lineSpacing = 3;
    style.paragraphSpacing = 6;
    style.paragraphSpacingBefore = 2;
    style.lineHeightMultiple = 1.5;
    // The stop at 144 is added before the one at 72, which shows that addTabStop() orders them by
    // location.
    style.addTabStop(TabStop{144, TextAlignment::Right});
    style.addTabStop(TabStop{72, TextAlignment::Left});
    style.defaultTabInterval = 36;
    return style;
}

} // namespace

TEST(ParagraphStyle, ArchivesAndReadsBackEveryValue)
{
    const ParagraphStyle style = fullStyle();
    ASSERT_EQ(style.tabStops.size(), 2);
    EXPECT_EQ(style.tabStops.first().location, 72); // kept sorted
    const std::optional<ParagraphStyle> back =
        ParagraphStyle::unarchive(ParagraphStyle::archive(style));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, style);
    // A comparison that ignored the fields would pass the check above; it fails here against a
    // default style.
    EXPECT_NE(*back, ParagraphStyle());
    // Equal styles compare equal inside attribute values too, so runs merge.
    EXPECT_EQ(QVariant::fromValue(style), QVariant::fromValue(*back));
}

TEST(ParagraphStyle, RefusesOtherDataAndDropsValuesNoLayoutCanPlace)
{
    // Both bytes that are no archive and a well-formed archive holding a record of another name
    // give an empty result.
    EXPECT_FALSE(ParagraphStyle::unarchive(QByteArray("not an archive")));
    EXPECT_FALSE(
        ParagraphStyle::unarchive(Archive::write(ArchiveRecord(QStringLiteral("Other"), 1))));
    // A record of the right name is read even when single values are bad, and each is handled by
    // itself: the indent is limited to at most 1e6, the unknown alignment 99 becomes Natural, the
    // tab stop at -1 is left out, and the negative interval is reported as unusable.
    ArchiveRecord record(QStringLiteral("ParagraphStyle"), 1);
    record.setReal("defaultTabInterval", -5);
    record.setReal("headIndent", 1e300);
    record.setInteger("alignment", 99);
    ArchiveRecord badTab(QStringLiteral("TabStop"), 1);
    badTab.setReal("location", -1);
    record.setRecords("tabStops", {badTab});
    const std::optional<ParagraphStyle> style = ParagraphStyle::unarchive(Archive::write(record));
    ASSERT_TRUE(style);
    EXPECT_FALSE(style->usableTabInterval());
    EXPECT_LE(style->headIndent, 1e6);
    EXPECT_EQ(style->alignment, TextAlignment::Natural);
    EXPECT_TRUE(style->tabStops.isEmpty());
    ParagraphStyle zero;
    zero.defaultTabInterval = 0;
    EXPECT_FALSE(zero.usableTabInterval());
}

TEST(ParagraphStyle, LayoutPlacesTabsByIntervalAndStops)
{
    // The glyphs are a, tab, b, tab, c, so indexes 2 and 4 are the letters right after a tab.
    Fixture f(QStringLiteral("a\tb\tc\n"));
    ParagraphStyle style;
    style.defaultTabInterval = 50;
    f.layout.setDefaultParagraphStyle(style);
    const qreal padding = f.container.lineFragmentPadding();
    // Tabs count from where the line starts, past the padding.
    EXPECT_NEAR(f.layout.locationForGlyphAtIndex(2).x(), padding + 50, 1);
    // The second tab goes to the next multiple of the interval, 100, and not to 50 past the end of
    // b.
    EXPECT_NEAR(f.layout.locationForGlyphAtIndex(4).x(), padding + 100, 1);
    // A stop at 80 wins over the interval, which would have put b at 50. The style now comes from
    // the text's attribute, which covers all six characters, and no longer from the layout
    // manager's default.
    style.tabStops = {TabStop{80, TextAlignment::Left}};
    f.setStyle(Range{0, 6}, style);
    EXPECT_NEAR(f.layout.locationForGlyphAtIndex(2).x(), 80 + padding, 1);
    // A zero interval never stalls layout: the layout manager's own distance is used.
    ParagraphStyle zero;
    f.setStyle(Range{0, 6}, zero);
    EXPECT_GT(f.layout.locationForGlyphAtIndex(2).x(), padding);
    EXPECT_TRUE(f.layout.isLayoutComplete() || f.layout.numberOfLaidLines() > 0);
}

TEST(ParagraphStyle, IndentsSpacingAndAlignmentPlaceTheLines)
{
    const QString text =
        QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa\nnext");
    Fixture plain(text, 200);
    Fixture styled(text, 200);
    ParagraphStyle style;
    style.firstLineHeadIndent = 10;
    style.headIndent = 30;
    style.lineSpacing = 4;
    style.paragraphSpacing = 7;
    // The line feed is part of the range, so the style covers the whole first paragraph and leaves
    // "next" alone.
    styled.setStyle(Range{0, text.indexOf(QLatin1Char('\n')) + 1}, style);
    const qreal padding = plain.container.lineFragmentPadding();
    EXPECT_NEAR(styled.layout.locationForGlyphAtIndex(0).x(), padding + 10, 0.5);
    // Glyph 40 is far enough into the paragraph to have wrapped at a width of 200; the next check
    // makes sure of it, since headIndent applies from the second line on.
    const LineFragment second = styled.layout.lineFragmentForGlyphAtIndex(40);
    EXPECT_GT(second.lineInParagraph, 0);
    EXPECT_NEAR(styled.layout.locationForGlyphAtIndex(second.characterRange.location).x(),
                padding + 30, 0.5);
    const LineFragment firstPlain = plain.layout.lineFragmentForGlyphAtIndex(0);
    const LineFragment firstStyled = styled.layout.lineFragmentForGlyphAtIndex(0);
    // Line spacing is part of the line fragment's own height, so the styled line is 4 taller than
    // the plain one.
    EXPECT_NEAR(firstStyled.rect.height(), firstPlain.rect.height() + 4, 0.5);
    // Lines stay inside the container.
    styled.layout.enumerateLineFragments(Range{0, text.size()}, [&](const LineFragment &line) {
        EXPECT_LE(line.usedRect.right(), 200 + 0.5);
        return true;
    });

    Fixture centred(QStringLiteral("mid\n"), 200);
    ParagraphStyle centre;
    centre.alignment = TextAlignment::Center;
    centred.setStyle(Range{0, 4}, centre);
    // Glyph 3 starts where the first three end, so its x less the padding is the width of three
    // glyphs, here of "alp" standing in for "mid".
    const qreal width = plain.layout.locationForGlyphAtIndex(3).x() - padding; // three glyphs
    // The room between the paddings that the glyphs leave free is split evenly, and half of it
    // comes before the text.
    EXPECT_NEAR(centred.layout.locationForGlyphAtIndex(0).x(),
                padding + (200 - 2 * padding - width) / 2, 2);
}

TEST(ParagraphStyle, TypedTextTakesTheTypingAttributesAndMovingTakesThemFromTheText)
{
    // Declared so that the view is destroyed first, then the undo manager, the layout manager, the
    // container and the storage, each before what it was connected to.
    TextStorage storage;
    TextContainer container(QSizeF(300, 1e7));
    LayoutManager layout;
    layout.setBackgroundLayoutEnabled(false);
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
    UndoManager undo;
    TextViewBase view;
    view.setLayoutManager(&layout);
    view.setUndoManager(&undo);
    ParagraphStyle style;
    style.lineSpacing = 9;
    // The setter keeps the paragraph style and the colour but drops "Link", so typing does not
    // carry that attribute on.
    view.setTypingAttributes({{ParagraphStyleAttributeName, QVariant::fromValue(style)},
                              {ForegroundColorAttributeName, QColor(Qt::red)},
                              {QStringLiteral("Link"), QStringLiteral("not typed")}});
    EXPECT_FALSE(view.typingAttributes().contains(QStringLiteral("Link")));
    view.insertText(QStringLiteral("ab"));
    EXPECT_EQ(storage.attributeAt(ParagraphStyleAttributeName, 1).value<ParagraphStyle>(), style);
    EXPECT_EQ(storage.attributeAt(ForegroundColorAttributeName, 0).value<QColor>(),
              QColor(Qt::red));

    // Written straight into the storage and then stripped of attributes, "cd" stays bare behind
    // the styled "ab".
    storage.replaceCharacters(Range{2, 0}, QStringLiteral("cd"));
    storage.setAttributes(Range{2, 2}, {});
    // Going to 0 first makes the step to 4 a real change of selection. At 4 the character before
    // the caret is the bare "d", so nothing is left to type with; at 1 it is the red "a".
    view.setSelectedRange(Range{0, 0});
    view.setSelectedRange(Range{4, 0});
    EXPECT_TRUE(view.typingAttributes().isEmpty());
    view.setSelectedRange(Range{1, 0});
    EXPECT_EQ(view.typingAttributes().value(ForegroundColorAttributeName).value<QColor>(),
              QColor(Qt::red));
}
