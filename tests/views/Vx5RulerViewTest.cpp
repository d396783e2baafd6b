// The ruler over the text: its units and hash marks, when it appears, its height for plain
// and rich text, the caret marker and the vertical ruler.
#include "SplitViewTestSupport.h"

#include "platform/text/TextContainer.h"
#include "support/TextViewInk.h"
#include "views/RulerMarks.h"
#include "views/Vx5RulerView.h"
#include "views/Vx5SingleTextView.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using platform::Range;

namespace {

// Tests the ruler at three levels: the bare arithmetic of labels and marks, the geometry of ruler
// and viewport in a real window, and the pixels of a grabbed ruler. This helper is the common way
// in: it asks the split view for the ruler and lets the window settle before handing it out, since
// over a text that is not empty the ruler waits for an idle tick. Expected pixel columns come from
// the text view's own geometry, so ruler and text are checked against each other.
Vx5RulerView *showRuler(SplitViewWindow &window)
{
    window.splitView()->setRulerVisible(true);
    window.settle();
    return window.textView()->myRulerView();
}

QImage rulerShot(Vx5RulerView *ruler)
{
    ruler->repaint();
    return ruler->grab().toImage();
}

// x and y must lie inside the image, because QImage::pixel has no valid answer outside it.
bool darkAt(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

TEST(Vx5RulerMarks, LabelsAreRoundNumbersFarEnoughApart)
{
    struct Row
    {
        double pointsPerUnit, scale, step;
        int parts;
    };
    const Row rows[] = {
        {1.0, 1.0, 50, 10},  // points: every 50 pt, marks each 5 pt
        {28.35, 1.0, 1, 5},  // centimetres: every cm, marks each 2 mm
        {72.0, 1.0, 1, 10},  // inches: every inch, marks each tenth
        {12.0, 1.0, 5, 10},  // characters
        {72.0, 4.0, 2, 5},   // inches at 25 %: 18 points an inch
        {1.0, 0.25, 10, 10}, // points at 400 %
    };
    for (const Row &row : rows) {
        // Screen points per unit. At 25 % an inch takes 72 / 4 = 18 points, too little for a label
        // each, so labels come every 2 inches, 36 points apart, with five marks of 7.2 points. At
        // 400 % a point takes 4, and steps of 10 put the labels 40 apart.
        const double unit = row.pointsPerUnit / row.scale;
        EXPECT_EQ(views::RulerMarks::labelStep(unit), row.step) << row.pointsPerUnit;
        EXPECT_EQ(views::RulerMarks::subdivisions(row.step * unit), row.parts) << row.pointsPerUnit;
    }
    // The origin is 5 and the range 0 to 150. An inch is cut in ten, so marks follow every 7.2
    // points: index 5 at 41 is the half inch, index 10 at 77 the next label. Nothing is put
    // between 0 and the origin, so the first mark is at 5.
    const auto marks = views::RulerMarks::marks(72.0, 1.0, 5.0, 0, 150);
    ASSERT_FALSE(marks.isEmpty());
    EXPECT_EQ(marks.first().position, 5.0);
    EXPECT_EQ(marks.first().label, QStringLiteral("0"));
    EXPECT_EQ(marks[5].level, views::RulerMarks::Half);
    EXPECT_EQ(marks[10].label, QStringLiteral("1"));
    EXPECT_EQ(marks[10].position, 77.0);
    // A unit without width gives an empty list; it must not lead to a division by zero or to
    // endless marks.
    EXPECT_TRUE(views::RulerMarks::marks(0, 1, 0, 0, 100).isEmpty());
}

TEST(Vx5RulerView, MeasuresInTheFourUnitsAndIgnoresAnyOther)
{
    SplitViewWindow window("abc");
    Vx5TextView *view = window.textView();
    Vx5RulerView *ruler = showRuler(window);
    ASSERT_NE(ruler, nullptr);
    struct Row
    {
        int unit;
        const char *name;
        double pointsPerUnit;
    };
    // The last width is asked from the ruler, so no number for a character is fixed here. This row
    // has to stay last, because the check after the loop expects its unit to be kept.
    const Row rows[] = {{0, "Points", 1.0},
                        {1, "Centimeters", 28.35},
                        {2, "Inches", 72.0},
                        {3, "Characters", Vx5RulerView::pointsPerUnit(3)}};
    // The ruler's zero is where the letters begin, which is the container's edge plus its padding,
    // not the edge of the viewport.
    const qreal zero =
        view->geometry()
            .containerToViewport(QPointF(view->textContainer()->lineFragmentPadding(), 0))
            .x();
    for (const Row &row : rows) {
        window.splitView()->setRulerUnit(row.unit);
        EXPECT_EQ(ruler->measurementUnits(), QString::fromLatin1(row.name));
        EXPECT_EQ(view->rulerUnit(), row.unit);
        // The labelled marks stand a round number of units apart from the text's left edge.
        const QImage shot = rulerShot(ruler);
        // Distance between two labels in points at 100 %: 50 for points, 28.35 for centimetres, 72
        // for inches.
        const double step = views::RulerMarks::labelStep(row.pointsPerUnit) * row.pointsPerUnit;
        // Six rows above the bottom row, a height that labelled marks reach and the shorter half
        // mark does not. In a ruler 16 high this is row 9.
        const int tall = shot.height() - 1 - 6;
        EXPECT_TRUE(darkAt(shot, int(std::floor(zero)), tall)) << row.name;
        EXPECT_TRUE(darkAt(shot, int(std::floor(zero + step)), tall)) << row.name;
        EXPECT_FALSE(darkAt(shot, int(std::floor(zero + step / 2)), tall)) << row.name;
    }
    // Units run from 0 to 3. A 4 is ignored, and both the name and the number stay with the unit
    // set last.
    window.splitView()->setRulerUnit(4);
    EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Characters"));
    EXPECT_EQ(view->rulerUnit(), 3);
}

TEST(Vx5RulerView, AppearsAtOnceOverAnEmptyTextAndOnTheIdleTickOtherwise)
{
    struct Row
    {
        const char *text;
        bool atOnce;
    };
    for (const Row &row : {Row{"", true}, Row{"abc", false}}) {
        SplitViewWindow window(QString::fromLatin1(row.text));
        Vx5TextView *view = window.textView();
        // Read before the ruler is asked for, as the measure for both showing and hiding it.
        const int top = view->viewport()->geometry().top();
        window.splitView()->setRulerVisible(true);
        // The wish is recorded at once in both rows, even while the widget itself is still hidden.
        EXPECT_TRUE(view->rulerVisible()) << row.text;
        Vx5RulerView *ruler = view->myRulerView();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(!ruler->isHidden(), row.atOnce) << row.text;
        // Runs the idle tick directly, so the test need not wait for a timer. For the empty text
        // it must change nothing.
        view->spendTime();
        EXPECT_FALSE(ruler->isHidden()) << row.text;
        EXPECT_EQ(view->viewport()->geometry().top(), top + Vx5RulerView::ruleThickness);
        // QRect::bottom is the last row inside, so one more is the first row below: the text
        // starts there with no gap or overlap.
        EXPECT_EQ(ruler->geometry().bottom() + 1, view->viewport()->geometry().top());
        window.splitView()->setRulerVisible(false);
        EXPECT_TRUE(ruler->isHidden());
        EXPECT_EQ(view->viewport()->geometry().top(), top);
    }
}

TEST(Vx5RulerView, RichTextRulerIsTallerByMarkersAndTheStyleStrip)
{
    SplitViewWindow window("first paragraph\nsecond\n");
    Vx5TextView *view = window.textView();
    Vx5RulerView *ruler = showRuler(window);
    // Taken with the plain ruler of 16 already in place, which is why 16 is taken off again in the
    // check below.
    const int top = view->viewport()->geometry().top();
    struct Row
    {
        bool rich;
        int height;
        bool accessory;
    };
    // Rich, plain and rich again, so that the markers and the style strip are seen to go away and
    // to come back.
    for (const Row &row : {Row{true, 55, true}, Row{false, 16, false}, Row{true, 55, true}}) {
        window.splitView()->setRichText(row.rich);
        window.settle();
        EXPECT_FALSE(ruler->isHidden()) << row.rich;
        EXPECT_EQ(ruler->height(), row.height) << row.rich;
        EXPECT_EQ(ruler->hasAccessoryView(), row.accessory) << row.rich;
        EXPECT_EQ(view->viewport()->geometry().top(), top - 16 + row.height) << row.rich;
        if (!row.accessory)
            continue;
        // The style strip writes the caret paragraph's style.
        const QImage shot = rulerShot(ruler);
        bool ink = false;
        // Leaves out two rows at the top and bottom of the strip, so that a line along its edge
        // does not pass for writing. The search ends at the first dark pixel.
        for (int y = 2; y < Vx5RulerView::accessoryThickness - 2 && !ink; ++y)
            for (int x = 0; x < 120 && !ink; ++x)
                ink = darkAt(shot, x, y);
        EXPECT_TRUE(ink);
    }
}

TEST(Vx5RulerView, TheCaretMarkerStandsAtTheCaret)
{
    SplitViewWindow window("abc def ghi");
    Vx5TextView *view = window.textView();
    Vx5RulerView *ruler = showRuler(window);
    // "abc def " has eight characters, so position 8 is just before "ghi".
    const QRectF caret = view->insertionPointRect(8);
    const QPointF click = view->geometry().containerToViewport(caret.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, click.toPoint());
    // Makes sure that the click really set the caret there; otherwise the marker checks would
    // compare the wrong place.
    ASSERT_EQ(view->selectedRange(), (Range{8, 0}));
    // Polls while events run, because the marker need not have moved by the time the click
    // returns. A location below 0 stands for no marker.
    QTRY_VERIFY(ruler->rulerlineLocation() >= 0);
    const qreal expected = view->geometry().containerToViewport(caret.topLeft()).x();
    EXPECT_EQ(ruler->rulerlineLocation(), expected);
    // The marker is one column wide, at the caret's left edge rounded down, and no second one may
    // be left from an earlier position.
    EXPECT_EQ(textviewink::rulerMarkerColumns(rulerShot(ruler)),
              QVector<int>{int(std::floor(expected))});
    // A selection takes the marker away.
    view->setSelectedRange(Range{1, 3});
    EXPECT_LT(ruler->rulerlineLocation(), 0);
    EXPECT_TRUE(textviewink::rulerMarkerColumns(rulerShot(ruler)).isEmpty());
}

TEST(Vx5RulerView, VerticalLayoutUsesOnlyTheVerticalRuler)
{
    struct Row
    {
        bool vertical;
        Qt::Orientation orientation;
        qreal markers;
        bool accessory;
    };
    for (const Row &row :
         {Row{true, Qt::Vertical, 15, false}, Row{false, Qt::Horizontal, 12, true}}) {
        FakeDocument document;
        document.vertical = row.vertical;
        SplitViewWindow window("abc", &document);
        Vx5TextView *view = window.textView();
        // Sets up the ruler directly on the text view, without the split view's visible flag, so
        // its parts can be examined apart from showing it.
        view->setUsesRuler(true);
        Vx5RulerView *ruler = view->myRulerView();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(ruler->orientation(), row.orientation);
        EXPECT_EQ(ruler->reservedThicknessForMarkers(), row.markers);
        EXPECT_EQ(ruler->hasAccessoryView(), row.accessory);
        // Zero in both rows: even where the horizontal ruler has a style strip, no space is
        // reserved for it through this value.
        EXPECT_EQ(ruler->reservedThicknessForAccessoryView(), 0);
        view->setUsesRuler(false);
        // The same ruler object is read after being switched off, so it has to stay alive and give
        // up its markers and strip instead of being deleted.
        EXPECT_EQ(ruler->reservedThicknessForMarkers(), 0);
        EXPECT_FALSE(ruler->hasAccessoryView());
    }
}

} // namespace
