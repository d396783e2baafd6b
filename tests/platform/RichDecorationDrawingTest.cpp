// Underline, strike, raised and lowered text as the layout manager draws them, read from the
// pixels of a grab.
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextViewGeometry.h"

#include "support/BareTextView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using platform::Range;

namespace {

// Words without descenders, so anything dark under the baseline is a line.
const QString kText = QStringLiteral("mum none mum none mum none mum none mum");

struct Decorated : BareTextView
{
    Decorated() : BareTextView(kText, 24, QSize(900, 200)) {}

    Range word(int index) const
    {
        qsizetype at = 0;
        for (int i = 0; i < index; ++i)
            at = kText.indexOf(QLatin1Char(' '), at) + 1;
        const qsizetype end = kText.indexOf(QLatin1Char(' '), at);
        return Range{at, (end < 0 ? kText.size() : end) - at};
    }
    void set(int index, const QString &name, const QVariant &value)
    {
        storage.addAttribute(word(index), name, value);
    }
    QRect box(int index)
    {
        return view.geometry()
            .containerToViewport(layout.rectsForCharacterRange(word(index)).value(0))
            .toAlignedRect();
    }
    // Per row of the word's box (extended below by a few rows): how many of its columns are
    // dark.
    QVector<int> darkColumnsPerRow(int index)
    {
        const QImage shot = view.viewport()->grab().toImage();
        const QRect area = box(index).adjusted(0, 0, 0, 6);
        QVector<int> rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int dark = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                dark += shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 110;
            rows.append(dark);
        }
        return rows;
    }
    // Rows dark nearly across the word: lines, never glyphs of these words.
    QVector<int> fullRows(int index)
    {
        const QVector<int> rows = darkColumnsPerRow(index);
        const int width = box(index).width();
        QVector<int> full;
        for (int y = 0; y < rows.size(); ++y)
            if (rows[y] >= width * 0.8)
                full.append(y);
        return full;
    }
    // The first row holding ink.
    int inkTop(int index)
    {
        const QVector<int> rows = darkColumnsPerRow(index);
        for (int y = 0; y < rows.size(); ++y)
            if (rows[y] > 0)
                return box(index).top() + y;
        return -1;
    }
    int inkBottom(int index)
    {
        const QVector<int> rows = darkColumnsPerRow(index);
        for (int y = int(rows.size()) - 1; y >= 0; --y)
            if (rows[y] > 0)
                return box(index).top() + y;
        return -1;
    }
};

// Runs of consecutive row numbers.
int bands(const QVector<int> &rows)
{
    int count = 0;
    for (int i = 0; i < rows.size(); ++i)
        count += i == 0 || rows[i] != rows[i - 1] + 1;
    return count;
}

} // namespace

TEST(RichDecorationDrawing, UnderlineStylesAndStrikeAreDrawnOnlyWhereSet)
{
    Decorated e;
    e.set(0, platform::UnderlineStyleAttributeName, int(platform::UnderlineStyleSingle));
    e.set(2, platform::UnderlineStyleAttributeName, int(platform::UnderlineStyleThick));
    e.set(4, platform::UnderlineStyleAttributeName, int(platform::UnderlineStyleDouble));
    e.set(6, platform::StrikethroughStyleAttributeName, int(platform::UnderlineStyleSingle));
    QCoreApplication::processEvents();

    const QVector<int> single = e.fullRows(0);
    const QVector<int> thick = e.fullRows(2);
    const QVector<int> twice = e.fullRows(4);
    const QVector<int> struck = e.fullRows(6);
    const QVector<int> plain = e.fullRows(8);
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_TRUE(e.fullRows(1).isEmpty()); // "none" beside the underlined word
    ASSERT_FALSE(single.isEmpty());
    EXPECT_EQ(bands(single), 1);
    EXPECT_EQ(bands(thick), 1);
    EXPECT_GT(thick.size(), single.size());
    EXPECT_EQ(bands(twice), 2);
    // The strike runs through the glyphs, above where the underline lies.
    ASSERT_EQ(bands(struck), 1);
    EXPECT_LT(struck.front(), single.front());
}

TEST(RichDecorationDrawing, SuperscriptSubscriptAndBaselineOffsetMoveTheGlyphs)
{
    Decorated e; // the first word is left alone: the caret stands beside it
    e.set(2, platform::SuperscriptAttributeName, 1);
    e.set(6, platform::SuperscriptAttributeName, -1);
    e.set(8, platform::BaselineOffsetAttributeName, 6.0);
    QCoreApplication::processEvents();
    const int normalTop = e.inkTop(4), normalBottom = e.inkBottom(4);
    ASSERT_GE(normalTop, 0);
    const int normalHeight = normalBottom - normalTop;
    // Raised, and smaller.
    EXPECT_LT(e.inkBottom(2), normalBottom);
    EXPECT_LT(e.inkBottom(2) - e.inkTop(2), normalHeight);
    // Lowered, and smaller.
    EXPECT_GT(e.inkBottom(6), normalBottom);
    EXPECT_LT(e.inkBottom(6) - e.inkTop(6), normalHeight);
    // Raised, same size.
    EXPECT_LT(e.inkBottom(8), normalBottom);
    EXPECT_EQ(e.inkBottom(8) - e.inkTop(8), normalHeight);
}
