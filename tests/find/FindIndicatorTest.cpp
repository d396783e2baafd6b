// The find indicator: a found range lights up at once and fades away.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "platform/text/LayoutManager.h"
#include "support/EventLoopWaits.h"
#include "views/Vx5FindIndicator.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QImage>
#include <QTest>

using platform::Range;

namespace {

// Runs real searches and jumps in a shown view and looks at the indicator in two ways: through the
// object the view hands out, which tells its range, and through the yellow pixels in a picture of
// the view, which tell whether it is really painted. The picture is taken before the find, right
// after it and once the indicator has hidden itself. The first and last must have no yellow, so
// the middle one can owe it only to the indicator.
class FindIndicator : public FindFixture
{
protected:
    // Pixels of the range's first line in a grab of the view that look yellow.
    int yellowPixelsOver(Vx5TextView *view, Range range)
    {
        const QImage shot = view->grab().toImage();
        const QVector<QRectF> rects = view->layoutManager()->rectsForCharacterRange(range);
        // With no rectangle there is nothing to measure; -1 fails both a check for zero and a
        // check for more than some number.
        if (rects.isEmpty())
            return -1;
        // The layout gives container coordinates, but the picture covers the whole view. The
        // rectangle is moved into the viewport, rounded outwards to whole pixels and shifted by
        // the viewport's place in the view.
        const QRect shown = view->geometry()
                                .containerToViewport(rects.first())
                                .toAlignedRect()
                                .translated(view->viewport()->pos());
        int yellow = 0;
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            for (int x = shown.left(); x <= shown.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Red and green high with blue low: white paper fails on blue and black text on
                // red.
                if (c.red() > 180 && c.green() > 150 && c.blue() < 140)
                    ++yellow;
            }
        }
        return yellow;
    }
};

TEST_F(FindIndicator, AFoundRangeLightsUpAndFades)
{
    Vx5Document *document = openDocument(QStringLiteral("first line\nthe needle here\n"), {0, 0});
    Vx5TextView *view = viewOf(document);
    view->window()->resize(600, 400);
    view->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    eventloopwaits::queuedEventsHandled();
    // "first line" and its line break take 11 characters and "the " four more, so "needle" starts
    // at 15. No yellow there yet.
    EXPECT_EQ(yellowPixelsOver(view, Range{15, 6}), 0);

    setOptionWord(0);
    finder().setFindString(QStringLiteral("needle"), false);
    finder().findNext(nullptr);
    ASSERT_EQ(view->selectedRange(), (Range{15, 6}));
    ASSERT_TRUE(view->findIndicator());
    EXPECT_EQ(view->findIndicator()->range(), (Range{15, 6}));
    // Checked without waiting, since the indicator has to be there as soon as the find returns.
    EXPECT_GT(yellowPixelsOver(view, Range{15, 6}), 20);

    // It is gone within a second.
    EXPECT_TRUE(eventually([&] { return !view->findIndicator()->isVisible(); }));
    EXPECT_EQ(yellowPixelsOver(view, Range{15, 6}), 0);
}

TEST_F(FindIndicator, AJumpThatAsksForItShowsIt)
{
    Vx5Document *document = openDocument(QStringLiteral("alpha beta gamma"), {0, 0});
    Vx5TextView *view = viewOf(document);
    view->window()->show();
    // The last argument asks for the indicator. "alpha " has six characters, so the range 6, 4 is
    // "beta".
    document->jumpToCharRange(Range{6, 4}, QPointF(Vx5TextView::noScrollPosition, 0), true);
    // The selection may arrive only after some events have run, so the test waits for it before
    // asking for the indicator.
    EXPECT_TRUE(eventually([&] { return view->selectedRange() == (Range{6, 4}); }));
    ASSERT_TRUE(view->findIndicator());
    EXPECT_EQ(view->findIndicator()->range(), (Range{6, 4}));
}

TEST_F(FindIndicator, AFailedFindShowsNone)
{
    Vx5Document *document = openDocument(QStringLiteral("alpha"), {0, 0});
    setOptionWord(0);
    finder().setFindString(QStringLiteral("zzz"), false);
    finder().findNext(nullptr);
    // After a failed search the view has no indicator object at all, not just a hidden one.
    EXPECT_FALSE(viewOf(document)->findIndicator());
}

} // namespace
