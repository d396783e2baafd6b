// The number strip beside each pane: which numbers it draws and where, the collapsed edge, the
// clicks and drags on it, the focus line and the zoom.
#include "SplitViewTestSupport.h"

#include "platform/text/LayoutManager.h"
#include "views/NumberLabel.h"
#include "views/Vx5LineTables.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5NumberView.h"
#include "views/Vx5SingleTextView.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using platform::Range;

namespace {

// Checks the number strip by its pixels: the strip is grabbed as an image, its dark rows are
// gathered into bands, and the bands are compared with the line rectangles the text layout reports
// for the same pane. The mouse tests go the other way: they turn a character into a point on the
// strip, send events there and read back the selection, the text's left edge or the document's
// flag. This document fixes the strip width and paints numbers black, so the expected columns and
// the darkness limit hold. Tests declare it before the window, which receives its address and must
// go first.
class StripDocument : public FakeDocument
{
public:
    // The expected columns derive from this 40. A test that needs another width sets it before
    // building the window.
    int numberWidth = 40;
    int lineNumberWidth() const override { return numberWidth; }
    QColor numberColor() const override { return Qt::black; }
};

Vx5SingleTextView *stripPane(SplitViewWindow &window, int index = 0)
{
    return window.splitView()->textViewArray().at(index);
}

// Takes the scroll view rather than the number view inside it, so row 0 of the image is row 0 of
// the coordinates lineSpanInStrip returns.
QImage stripShot(Vx5SingleTextView *stripPane)
{
    stripPane->numberScrollView()->repaint();
    return stripPane->numberScrollView()->grab().toImage();
}

// Runs of rows holding ink (the focus line column left out), top and bottom inclusive.
struct Band
{
    // Both ends are inclusive, so a band one row high has bottom equal to top and bottom - top is
    // one less than its height.
    int top, bottom, left, right;
    int middle() const { return (top + bottom) / 2; }
};

// Scans from top to bottom and joins neighbouring inked rows. Ink in rows 4 to 9 and 15 to 20
// gives two bands, the first with top 4, bottom 9 and middle 6. Labels that touch vertically would
// come out as one band, so the counts in the tests rely on a blank row between numbers.
QVector<Band> inkBands(const QImage &image)
{
    QVector<Band> bands;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1, right = -1;
        // Stops one column short because the focus line is drawn in the last column; with it
        // included, a focused pane would yield one band as high as the strip.
        for (int x = 0; x < image.width() - 1; ++x) {
            // Below 140 rather than near 0, so that the softened edges of black digits count as
            // ink too.
            if (qGray(image.pixel(x, y)) < 140) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        // First inked row after a blank one opens a band; further inked rows stretch the last band
        // and widen it to the outermost ink seen so far.
        if (left >= 0 && !inside)
            bands.append(Band{y, y, left, right});
        else if (left >= 0) {
            bands.last().bottom = y;
            bands.last().left = std::min(bands.last().left, left);
            bands.last().right = std::max(bands.last().right, right);
        }
        // A row without ink ends the band, so the next inked row starts a new one.
        inside = left >= 0;
    }
    return bands;
}

// Top and bottom of a character's line, in the strip's coordinates.
std::pair<qreal, qreal> lineSpanInStrip(Vx5SingleTextView *stripPane, qsizetype character)
{
    // Takes the line's rectangle from the layout in container coordinates, converts it to the text
    // viewport and then shifts it by the distance between viewport and strip. The result follows
    // the scroll position and zoom at the time of the call, so it has to be asked for again after
    // either changes.
    Vx5TextView *view = stripPane->textView();
    const QRectF line = view->layoutManager()->lineFragmentRectForGlyphAtIndex(character);
    QWidget *window = stripPane->window();
    // The way leads through the window because mapTo and mapFrom need an ancestor of the widget,
    // and the window is one for both the viewport and the strip.
    const qreal offset = stripPane->numberScrollView()
                             ->mapFrom(window, view->viewport()->mapTo(window, QPoint(0, 0)))
                             .y();
    const QPointF top = view->geometry().containerToViewport(line.topLeft());
    const QPointF bottom = view->geometry().containerToViewport(line.bottomLeft());
    return {top.y() + offset, bottom.y() + offset};
}

int textLeft(Vx5SingleTextView *stripPane)
{
    // A collapse or expansion may still have layout events waiting; handling them first keeps this
    // from reading the old position.
    QApplication::processEvents();
    return stripPane->textView()->mapTo(stripPane, QPoint(0, 0)).x();
}

// Column 20 is the middle of the open 40-point strip, and halfway down the line stays clear of its
// neighbours. It does not fit a collapsed strip, which is 4 wide.
QPoint pointOnLine(Vx5SingleTextView *stripPane, qsizetype character)
{
    const auto [top, bottom] = lineSpanInStrip(stripPane, character);
    return QPoint(20, int((top + bottom) / 2));
}

TEST(Vx5NumberStrip, AnEmptyTextShowsNoNumbers)
{
    StripDocument document;
    SplitViewWindow window("", &document);
    // Not even a "1" is expected here, although an empty text still has a place for the caret.
    EXPECT_TRUE(inkBands(stripShot(stripPane(window))).isEmpty());
}

TEST(Vx5NumberStrip, EachVisibleLineGetsItsNumberBesideIt)
{
    StripDocument document;
    SplitViewWindow window("one\ntwo\nthree", &document);
    const QVector<Band> bands = inkBands(stripShot(stripPane(window)));
    ASSERT_EQ(bands.size(), 3);
    // "one" and "two" take four characters each with their line breaks, so the lines start at 0, 4
    // and 8.
    const qsizetype starts[] = {0, 4, 8};
    for (int line = 0; line < 3; ++line) {
        const auto [top, bottom] = lineSpanInStrip(stripPane(window), starts[line]);
        EXPECT_GE(bands[line].middle(), top) << line;
        EXPECT_LE(bands[line].middle(), bottom) << line;
        // The inclusive last column is 40 - 2 - 1 = 37; the tolerance of 2 allows for the blank
        // margin a digit carries on its right.
        EXPECT_NEAR(bands[line].right, 40 - 2 - 1, 2) << "right-aligned, two points in";
    }
}

TEST(Vx5NumberStrip, OnlyTheLinesInSightAreNumbered)
{
    StripDocument document;
    QString text;
    for (int line = 1; line <= 400; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    SplitViewWindow window(text, &document);
    Vx5TextView *view = window.textView();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    window.settle();
    const QVector<Band> bands = inkBands(stripShot(stripPane(window)));
    ASSERT_FALSE(bands.isEmpty());
    // The first band belongs to the first line in sight, not to line 1.
    const qsizetype shown = view->characterIndexForViewportPoint(QPointF(5, 5));
    const auto [top, bottom] = lineSpanInStrip(stripPane(window), shown);
    // The top label may be cut by the edge of the strip, so its middle says little; it is enough
    // that its ink begins no lower than the first line in sight ends.
    EXPECT_LE(bands.first().top, bottom + 1);
    EXPECT_GT(bands.size(), 10);
}

TEST(Vx5NumberStrip, ANumberTooWideForTheStripShowsStarsAtItsLeftEdge)
{
    StripDocument document;
    document.numberWidth = 14;
    QString text;
    for (int line = 1; line <= 12; ++line)
        text += QStringLiteral("l\n");
    SplitViewWindow window(text, &document);
    const QVector<Band> bands = inkBands(stripShot(stripPane(window)));
    // At least 12, because the final line break leaves an empty last line that may be numbered as
    // well. Index 11 is read below, so a smaller count has to end the test here.
    ASSERT_GE(bands.size(), 12);
    EXPECT_GE(bands[0].left, 5) << "\"1\" fits and is right-aligned";
    // The label starts with a space, so its first ink lies a few columns right of x 0.
    EXPECT_LE(bands[11].left, 6) << "\" ***\" starts at x 0";
    EXPECT_GT(bands[11].right - bands[11].left, 6) << "three stars";
}

TEST(Vx5NumberStrip, LabelsArePlacedByTheLineAndTheCapHeight)
{
    using views::NumberLabel;
    struct Row
    {
        QString text;
        qreal textWidth;
        QRectF fragment;
        NumberLabel::Metrics metrics;
        QString shown;
        QPointF origin;
    };
    // Metrics are strip width, cap height, ls, top inset and scale. In the first row x is 40 - 5 -
    // 2 = 33 and y is 20 / 2 + 103 - 6 = 107. In the third, half the height is 5, less than the
    // cap height of 6, so y stays at 103 instead of rising to 102. In the fourth, 40 - 39 - 2 is
    // negative, which brings the stars.
    const Row rows[] = {
        // x: width − label − 2; y: (h − ls) / 2 + top − capH with top = y + 3.
        {"7", 5, {0, 100, 300, 20}, {40, 6, 0, 3, 1}, "7", {33, 107}},
        {"7", 5, {0, 100, 300, 20}, {40, 6, 4, 3, 1}, "7", {33, 105}},
        // A line too low for the cap height: at its top.
        {"7", 5, {0, 100, 300, 10}, {40, 6, 0, 3, 1}, "7", {33, 103}},
        // Too wide: stars at 0.
        {"12345", 39, {0, 0, 300, 20}, {40, 6, 0, 3, 1}, " ***", {0, 7}},
        // Text at 50 %: text points halved.
        {"7", 5, {0, 100, 300, 40}, {40, 12, 0, 3, 2}, "7", {33, 55.5}},
    };
    // The last row shows the order of the scaling: y is worked out in text points, 20 + 103 - 12 =
    // 111, and then halved to 55.5, so the inset is halved as well. The x of 33 belongs to the
    // strip and is not scaled.
    for (const Row &row : rows) {
        const NumberLabel label =
            NumberLabel::place(row.text, row.textWidth, row.fragment, row.metrics);
        EXPECT_EQ(label.text, row.shown) << row.text.toStdString();
        EXPECT_EQ(label.origin, row.origin) << row.text.toStdString();
    }
}

TEST(Vx5NumberStrip, ParagraphModeNumbersTheFirstLineAndDotsTheRest)
{
    struct Row
    {
        const char *tag;
        bool nonContiguous;
    };
    // Both ways of finding line numbers have to draw the same strip, so the same checks run with
    // contiguous and non-contiguous layout.
    for (const Row &row : {Row{"line table", false}, Row{"paragraph table", true}}) {
        StripDocument document;
        document.nonContiguous = row.nonContiguous;
        // 300 characters without a line break, which the window has to wrap into several lines.
        const QString paragraph = QStringLiteral("word ").repeated(60);
        SplitViewWindow window(QStringLiteral("short\n") + paragraph + QStringLiteral("\nend"),
                               &document);
        window.splitView()->setNumberMode(1);
        window.settle();
        const QVector<Band> bands = inkBands(stripShot(stripPane(window)));
        // Five is "1", "2", two dots and "3", so the long paragraph must wrap to three lines or
        // more for the loop below to have something to check.
        ASSERT_GE(bands.size(), 5) << row.tag;
        // "1", "2", then dots for the wrapped lines of paragraph 2, then "3".
        const int digitHeight = bands[0].bottom - bands[0].top;
        // Bands are inclusive: a difference above 4 means six rows or more, a digit, while a dot
        // may take three rows at most.
        EXPECT_GT(digitHeight, 4) << row.tag;
        // Bands 0 and 1 are the digits of the two first paragraphs and the last band is the "3";
        // what lies between are dots.
        for (int line = 2; line < bands.size() - 1; ++line)
            EXPECT_LE(bands[line].bottom - bands[line].top, 2) << row.tag << " line " << line;
        EXPECT_GT(bands.last().bottom - bands.last().top, 4) << row.tag;
    }
}

TEST(Vx5NumberStrip, ParagraphNumbersAreItalic)
{
    StripDocument document;
    SplitViewWindow window("1\n", &document);
    const QImage upright = stripShot(stripPane(window));
    window.splitView()->setNumberMode(1);
    const QImage italic = stripShot(stripPane(window));
    EXPECT_TRUE(Vx5NumberView::labelFont(true).italic());
    EXPECT_FALSE(Vx5NumberView::labelFont(false).italic());
    // The text and its number are the same in both shots, so a difference shows that the strip
    // really draws with the mode's font and does not just offer it through labelFont.
    EXPECT_NE(upright, italic);
}

TEST(Vx5NumberStrip, CollapsingMovesTheTextLeftByTheStripWidthLessItsEdge)
{
    StripDocument document;
    SplitViewWindow window("one\ntwo\n", &document);
    Vx5SingleTextView *first = stripPane(window);
    EXPECT_EQ(textLeft(first), 40);
    // A double click on the open strip collapses it through the document, whose flag is checked
    // next; the widgets then follow the flag.
    QTest::mouseDClick(first->numberView(), Qt::LeftButton, {}, pointOnLine(first, 0));
    EXPECT_FALSE(document.numberVisible);
    // The text moves from 40 to 4, that is by 36: the remaining edge keeps 4 points so that there
    // is something left to click.
    EXPECT_EQ(textLeft(first), 4);
    EXPECT_EQ(first->numberScrollView()->width(), Vx5NumberScrollView::collapsedWidth);
    EXPECT_TRUE(inkBands(stripShot(first)).isEmpty());
    document.setNumberVisible(false); // collapsing again changes nothing
    EXPECT_EQ(textLeft(first), 4);
    // A cursor made from a picture reports this shape, so the check tells that the edge has a
    // cursor of its own without comparing the picture.
    EXPECT_EQ(first->numberScrollView()->cursor().shape(), Qt::BitmapCursor);
}

TEST(Vx5NumberStrip, AClickOnTheCollapsedEdgeOpensIt)
{
    struct Row
    {
        const char *tag;
        bool vertical;
        bool opens;
    };
    // Both rows start collapsed and get the same click; with vertical text the edge has to ignore
    // it and the strip stays at 4.
    for (const Row &row : {Row{"horizontal", false, true}, Row{"vertical", true, false}}) {
        StripDocument document;
        document.vertical = row.vertical;
        SplitViewWindow window("one\ntwo\n", &document);
        Vx5SingleTextView *first = stripPane(window);
        document.setNumberVisible(false);
        ASSERT_EQ(textLeft(first), 4) << row.tag;
        // Column 2 lies inside the 4-point edge, where pointOnLine's column 20 would miss it.
        QTest::mouseClick(first->numberView(), Qt::LeftButton, {}, QPoint(2, 20));
        EXPECT_EQ(document.numberVisible, row.opens) << row.tag;
        EXPECT_EQ(textLeft(first), row.opens ? 40 : 4) << row.tag;
    }
}

TEST(Vx5NumberStrip, ADoubleClickOnTheCollapsedEdgeLeavesItOpen)
{
    StripDocument document;
    SplitViewWindow window("one\ntwo\n", &document);
    document.setNumberVisible(false);
    // What the window system delivers for a double click: press, release, press and double
    // click at once, release.
    QWidget *strip = stripPane(window)->numberView();
    const QPoint at(2, 20);
    // The opening click is also the first half of a double click, and a double click on an open
    // strip collapses it. Without care for this order the strip would open and shut again at once.
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                     QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                     QEvent::MouseButtonRelease};
    quint64 time = 100000;
    for (QEvent::Type type : sequence) {
        const bool down = type != QEvent::MouseButtonRelease;
        // On a release the button is named as the cause but no longer counted as held, hence the
        // two different button arguments.
        QMouseEvent event(type, at, strip->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(strip, &event);
        // Time moves on after a release alone: the first press and release carry 100000, the
        // second press, the double click and the last release 100050. The equal stamps are what
        // mark the press and double click as one action.
        time += type == QEvent::MouseButtonRelease ? 50 : 0;
    }
    EXPECT_TRUE(document.numberVisible);
    EXPECT_EQ(textLeft(stripPane(window)), 40);
}

TEST(Vx5NumberStrip, APressAndDragSelectsWholeLines)
{
    StripDocument document;
    const QString text = QStringLiteral("alpha\nbravo\ncharlie\ndelta\necho\n");
    SplitViewWindow window(text, &document);
    Vx5SingleTextView *first = stripPane(window);
    QWidget *strip = first->numberView();
    const qsizetype bravo = text.indexOf("bravo");
    const qsizetype delta = text.indexOf("delta");
    QTest::mousePress(strip, Qt::LeftButton, {}, pointOnLine(first, bravo));
    // Six characters: the five letters and the line break, so a whole line is selected and not
    // just its text.
    EXPECT_EQ(window.textView()->selectedRange(), (Range{bravo, 6}));
    // The press lands on the strip, yet the keyboard has to go to the text, so that typing
    // replaces the selected lines.
    EXPECT_TRUE(window.textView()->hasFocus());
    // Built by hand because a drag needs the left button reported as held during the move, and
    // QTest::mouseMove has no argument for it.
    QMouseEvent move(QEvent::MouseMove, pointOnLine(first, delta),
                     strip->mapToGlobal(pointOnLine(first, delta)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, pointOnLine(first, delta));
    // bravo starts at 6 and delta at 20, so the range is 6 with length 20 + 6 - 6 = 20, up to the
    // line break after delta.
    EXPECT_EQ(window.textView()->selectedRange(), (Range{bravo, delta + 6 - bravo}));
    // Dragging back above the press keeps the pressed line.
    QTest::mousePress(strip, Qt::LeftButton, {}, pointOnLine(first, delta));
    QMouseEvent up(QEvent::MouseMove, pointOnLine(first, bravo),
                   strip->mapToGlobal(pointOnLine(first, bravo)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(strip, &up);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, pointOnLine(first, bravo));
    // Same range as before, reached from the other end: the press had selected delta alone, and
    // the drag upwards adds lines before it without losing it.
    EXPECT_EQ(window.textView()->selectedRange(), (Range{bravo, delta + 6 - bravo}));
}

TEST(Vx5NumberStrip, TheFocusedPaneOfSeveralShowsTheFocusLine)
{
    StripDocument document;
    SplitViewWindow window("one\ntwo\nthree\n", &document);
    stripPane(window)->doSplit();
    window.settle();
    window.textView(1)->setFocus();
    window.settle();
    // Read from the widget's own palette, so the test holds under whatever colours the platform
    // uses.
    const QColor mark =
        stripPane(window, 1)->numberScrollView()->palette().color(QPalette::Highlight);
    // Both shots are taken while the lower pane has the focus; the upper one is the counter-check
    // that a pane without focus draws no line.
    const QImage lower = stripShot(stripPane(window, 1));
    const QImage upper = stripShot(stripPane(window, 0));
    // The last column is the one inkBands leaves out. Half the height is far from the corners,
    // where a frame could meet it.
    EXPECT_EQ(QColor(lower.pixel(lower.width() - 1, lower.height() / 2)), mark);
    EXPECT_NE(QColor(upper.pixel(upper.width() - 1, upper.height() / 2)), mark);
    window.textView(0)->setFocus();
    window.settle();
    const QImage upperNow = stripShot(stripPane(window, 0));
    EXPECT_EQ(QColor(upperNow.pixel(upperNow.width() - 1, upperNow.height() / 2)), mark);
}

TEST(Vx5NumberStrip, TheStripFollowsTheTextViewAtItsZoom)
{
    struct Row
    {
        qreal scale, boundsHeight, frameHeight;
    };
    // A scale of 0.5 means 200 %, so 1000 points of text need 1000 / 0.5 = 2000 in the strip. At
    // 2.0, which is 50 %, the height stays at 1000 and is not cut to 500.
    for (const Row &row : {Row{0.5, 1000, 2000}, Row{2.0, 1000, 1000}, Row{1.0, 1000, 1000}})
        EXPECT_EQ(Vx5NumberView::frameForTextBounds(QRectF(0, 0, 40, 0),
                                                    QRectF(0, 0, 300, row.boundsHeight), row.scale)
                      .height(),
                  row.frameHeight)
            << row.scale;

    StripDocument document;
    QString text;
    for (int line = 1; line <= 200; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    SplitViewWindow window(text, &document);
    document.scaleMenuSelected(0.5); // 200 %
    window.settle();
    Vx5TextView *view = window.textView();
    EXPECT_EQ(view->actualScaleFactor(), 0.5);
    const QRectF frame = stripPane(window)->numberView()->numberFrame();
    EXPECT_EQ(frame.height(), view->geometry().bounds().height() / 0.5);
    // The labels grow apart with the lines.
    const QVector<Band> bands = inkBands(stripShot(stripPane(window)));
    ASSERT_GE(bands.size(), 3);
    const auto [top0, bottom0] = lineSpanInStrip(stripPane(window), 0);
    const auto [top1, bottom1] = lineSpanInStrip(stripPane(window), text.indexOf("line 2"));
    // Comparing distances rather than positions cancels the gap between a line's top and its
    // digit, which is the same for "1" and "2".
    EXPECT_NEAR(bands[1].top - bands[0].top, top1 - top0, 1.0);
}

} // namespace
