/*
 * Checks which characters the layout manager marks, how it maps glyphs to characters, and what it
 * draws. The mask tests need only the manager, while the drawing tests use LayoutFixture, which
 * ties a storage, its owner, the manager and a container together and renders into an image. The
 * results are judged by counting pixels of one exact colour. Settings for the caret shape and the
 * print mode are given when the fixture is built; the mask, the mark colour and the selection can
 * change between two draws.
 */
#include "views/Vx5LayoutManager.h"

#include "ViewsTestSupport.h"
#include "document/Vx5TextStorage.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5TextStorageOwner.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

using platform::Range;
using vxviews::TemporaryDefaults;

namespace {

TEST(Vx5LayoutManager, MaskBitsChooseTheMarkedCharacters)
{
    TemporaryDefaults settings;
    Vx5LayoutManager layout(*settings.defaults);
    // Ten characters that can be marked and an x that cannot. marked() puts a dot for each one
    // left out, so its result can be read against this string position by position.
    const QString all = QStringLiteral("\n\u2029\r\t \u3000\u00A0\u2028\x0C\x0Bx");
    auto marked = [&] {
        QString result;
        for (QChar c : all)
            result += layout.marksCharacter(c) ? c : QChar(u'.');
        return result;
    };
    // Two bits mark four characters: the line feed, the paragraph separator, the return and, near
    // the end, the vertical tab. One bit can therefore stand for several characters.
    layout.setInvisibles(0x81);
    EXPECT_EQ(marked(), QStringLiteral("\n\u2029\r......\x0B."));
    layout.setInvisibles(0xFF);
    EXPECT_EQ(marked(), all.left(10) + QStringLiteral("."));
    // The arguments fill the mask from the lowest bit up: the second, fourth and seventh are true,
    // so 0x02 + 0x08 + 0x40 = 0x4A.
    layout.setShowLf(false, true, false, true, false, false, true, false);
    EXPECT_EQ(layout.invisiblesMask(), 0x4A);
    EXPECT_TRUE(layout.showTab() && layout.showKanjiSpace() && layout.showPageBreak());
}

TEST(Vx5LayoutManager, ControlCharactersAreTheLowOnesButTabLineFeedFormFeedAndReturn)
{
    EXPECT_TRUE(isControlChar(QChar(0x00)));
    // The vertical tab counts as a control character even though the mask can give it a mark of
    // its own.
    EXPECT_TRUE(isControlChar(QChar(0x0B)));
    EXPECT_TRUE(isControlChar(QChar(0x1F)));
    for (char16_t c : {0x09, 0x0A, 0x0C, 0x0D, 0x20})
        EXPECT_FALSE(isControlChar(QChar(c)));
}

TEST(Vx5LayoutManager, GlyphToCharacterQueriesStayInsideTheText)
{
    TemporaryDefaults settings;
    Vx5TextStorage storage(*settings.defaults);
    storage.setString(QStringLiteral("abc"));
    Vx5LayoutManager layout(*settings.defaults);
    storage.addLayoutManager(&layout);
    EXPECT_EQ(layout.characterIndexForGlyphAtIndex(0), 0);
    EXPECT_EQ(layout.characterIndexForGlyphAtIndex(2), 2);
    // An index outside the text, too large or negative, gives the text length. Callers must expect
    // 3 here, which is one past the last character.
    EXPECT_EQ(layout.characterIndexForGlyphAtIndex(99), 3);
    EXPECT_EQ(layout.characterIndexForGlyphAtIndex(-4), 3);
}

// The smallest owner the drawing needs: its selection decides whether the caret rule appears, and
// its blue is the colour the pixel counts look for.
class LayoutDocument : public Vx5TextStorageOwner
{
public:
    Range selection;
    platform::TextViewBase *firstTextView() const override { return nullptr; }
    bool verticalLayoutFlag() const override { return false; }
    Range selectedRange() const override { return selection; }
    QColor insertPointColor() const override { return QColor(Qt::blue); }
};

struct LayoutFixture
{
    explicit LayoutFixture(const QString &text, const QVariantMap &defaults = {})
        : settings(defaults), storage(*settings.defaults), layout(*settings.defaults),
          container(QSizeF(400, 1e7))
    {
        storage.setString(text);
        storage.setDocument(&document);
        // Without background layout, nothing is laid out between the steps of a test.
        layout.setBackgroundLayoutEnabled(false);
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
    }
    QImage draw()
    {
        // The format has no alpha and the ground is white, so a drawn colour can be compared
        // exactly.
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        layout.drawGlyphsForGlyphRange(&painter, Range{0, storage.length()}, QPointF());
        return image;
    }
    // Members are built in this order. The storage and the manager are constructed from these
    // defaults, so the settings must come first.
    TemporaryDefaults settings;
    LayoutDocument document;
    Vx5TextStorage storage;
    Vx5LayoutManager layout;
    platform::TextContainer container;
};

// Counts exact matches only. Edge pixels blended with the ground are missed, so the tests ask for
// none or for more than some bound, not for an exact number.
int pixelsOf(const QImage &image, QColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == color;
    return count;
}

TEST(Vx5LayoutManager, DrawsMarksInTheMarkColour)
{
    LayoutFixture f(QStringLiteral("a\tb\n"));
    f.layout.setInvisibleColor(QColor(255, 0, 0));
    // Drawn once without marks, to show that the red found afterwards comes from the marks and not
    // from the text.
    EXPECT_EQ(pixelsOf(f.draw(), QColor(255, 0, 0)), 0);
    f.layout.setInvisibles(Vx5LayoutManager::ShowTab | Vx5LayoutManager::ShowLf);
    EXPECT_GT(pixelsOf(f.draw(), QColor(255, 0, 0)), 4);
}

TEST(Vx5LayoutManager, CaretShapeThreeRuleLiesUnderTheEmptyLastLine)
{
    LayoutFixture f(QStringLiteral("ab\n"), {{QStringLiteral("Vx5CursorShape"), 3}});
    const auto rule = f.layout.insertionPointRule(Range{0, 3}, 3);
    ASSERT_TRUE(rule);
    const platform::LineFragment first = f.layout.lineFragmentForGlyphAtIndex(0);
    // The rule lies 1.5 points below the baseline. Index 3 is the empty line after the final line
    // feed, so the rule is placed one line height lower than that of the first line.
    EXPECT_DOUBLE_EQ(rule->y1(), first.rect.top() + first.baseline + 1.5 + first.rect.height());
    EXPECT_DOUBLE_EQ(rule->x2() - rule->x1(), first.rect.width());
    const auto inside = f.layout.insertionPointRule(Range{0, 3}, 1);
    ASSERT_TRUE(inside);
    // Index 1 is inside the first line, so no line height is added.
    EXPECT_DOUBLE_EQ(inside->y1(), first.rect.top() + first.baseline + 1.5);
}

TEST(Vx5LayoutManager, CaretShapeThreeRuleIsDrawnOnlyForAnEmptySelection)
{
    LayoutFixture f(QStringLiteral("abc"), {{QStringLiteral("Vx5CursorShape"), 3}});
    f.document.selection = Range{1, 0};
    EXPECT_GT(pixelsOf(f.draw(), QColor(Qt::blue)), 100); // the line spans the fragment
    // One selected character is no caret, so the rule disappears although the selection starts at
    // the same place.
    f.document.selection = Range{1, 1};
    EXPECT_EQ(pixelsOf(f.draw(), QColor(Qt::blue)), 0);
}

TEST(Vx5LayoutManager, BlackPrintModePrintsColouredTextInBlack)
{
    LayoutFixture f(QStringLiteral("colour"), {{QStringLiteral("Vx5PrintColorMode"), 2}});
    f.storage.addAttribute(Range{0, 6}, platform::ForegroundColorAttributeName, QColor(255, 0, 0));
    QPicture picture; // a device that is not the screen, like a printer
    {
        QPainter painter(&picture);
        f.layout.drawGlyphsForGlyphRange(&painter, Range{0, 6}, QPointF(10, 10));
    }
    // A picture only records drawing commands, so it is replayed into an image whose pixels can be
    // counted.
    QImage printed(200, 60, QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        painter.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(pixelsOf(printed, QColor(255, 0, 0)), 0);
    EXPECT_GT(pixelsOf(f.draw(), QColor(255, 0, 0)), 0); // on screen the colour stays
}

} // namespace
