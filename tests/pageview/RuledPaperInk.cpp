/*
 * Measures rendered images of ruled paper by pixel colour, so tests can check that text sits
 * inside its boxes. Pixels are sorted into rule or text, rule pixels are counted along rows and
 * columns to find the box edges, and the ink between those edges is averaged per box. The
 * measuring assumes text running left to right, so a vertical page has to be turned before it is
 * measured or checked.
 */
#include "RuledPaperInk.h"

#include <QColor>
#include <QTransform>
#include <gtest/gtest.h>

namespace ruledpaperink {

bool isRule(const QImage &image, int x, int y)
{
    // Red must lead blue by more than 25, so greys and black, whose channels are equal, never
    // count as rule.
    const QColor pixel = image.pixelColor(x, y);
    return pixel.red() > pixel.blue() + 25 && pixel.red() > pixel.green();
}

bool isText(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).lightness() < 110 && !isRule(image, x, y);
}

QList<int> rulesAcross(const QImage &image, double share)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int rule = 0;
        for (int x = 0; x < image.width(); ++x)
            rule += isRule(image, x, y) ? 1 : 0;
        // A row directly below the last recorded one is skipped: a line covering rows 10 and 11 is
        // reported once, as 10.
        if (rule >= share * image.width() && (rows.isEmpty() || rows.last() < y - 1))
            rows.append(y);
    }
    return rows;
}

QImage rowsLeftToRight(const QImage &image, bool vertical)
{
    // The counter-clockwise quarter turn brings the right edge to the top and the top edge to the
    // left, so the rightmost column becomes the first row.
    return vertical ? image.transformed(QTransform().rotate(-90)) : image;
}

namespace {

// The columns (x) of the sides of the boxes between two rows: rule down most of the band.
QList<int> sidesBetween(const QImage &image, int top, int bottom)
{
    QList<int> sides;
    for (int x = 0; x < image.width(); ++x) {
        int rule = 0;
        for (int y = top + 1; y < bottom; ++y)
            rule += isRule(image, x, y) ? 1 : 0;
        // The two bounding rules are left out of the count: with top 10 and bottom 31, 20 rows
        // remain and 12 must be rule.
        if (rule >= 0.6 * (bottom - top - 1) && (sides.isEmpty() || sides.last() < x - 1))
            sides.append(x);
    }
    return sides;
}

} // namespace

FirstRow firstRow(const QImage &image)
{
    FirstRow row;
    const QList<int> across = rulesAcross(image, 0.3);
    if (across.size() < 2)
        return row;
    row.boxTop = across.at(0);
    row.boxBottom = across.at(1);
    // The row's text: the rows of ink around the box's middle, across a rule drawn over it
    // but not across a blank row (the gap to the next line).
    QList<int> inkInRow(image.height(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inkInRow[y] += isText(image, x, y) ? 1 : 0;
    // Ink under a rule takes the rule's colour, so a rule row counts when both neighbours have
    // ink; the image edge passes as a neighbour.
    const auto holds = [&](int y) {
        return y >= 0 && y < image.height() &&
               (inkInRow.at(y) > 0 || (across.contains(y) && (y == 0 || inkInRow.at(y - 1) > 0) &&
                                       (y + 1 == image.height() || inkInRow.at(y + 1) > 0)));
    };
    const int middle = (row.boxTop + row.boxBottom) / 2;
    int top = middle, bottom = middle;
    while (holds(top - 1))
        --top;
    while (holds(bottom + 1))
        ++bottom;
    // The walk starts at the middle without testing it, so the span may hold no ink at all; the
    // ink fields then stay at their defaults.
    if (inkInRow.mid(top, bottom - top + 1).count(0) == bottom - top + 1)
        return row;
    row.inkTop = top;
    row.inkBottom = bottom;
    row.sides = sidesBetween(image, row.boxTop, row.boxBottom);
    for (int k = 0; k + 1 < row.sides.size(); ++k) {
        double sum = 0;
        int count = 0;
        for (int x = row.sides.at(k) + 1; x < row.sides.at(k + 1); ++x) {
            for (int y = top; y <= bottom; ++y) {
                if (isText(image, x, y)) {
                    sum += x;
                    ++count;
                }
            }
        }
        // Entry k belongs to the box between sides k and k + 1; -1 keeps the indexes aligned when
        // a box is empty.
        row.inkCentres.append(count ? sum / count : -1);
    }
    return row;
}

void expectOneCharacterInEachBox(const QImage &turned, double box, int slack)
{
    const FirstRow row = firstRow(turned);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_GE(row.boxTop, 0) << "no row of boxes";
    ASSERT_GE(row.inkTop, 0) << "no text";
    const double boxHeight = row.boxBottom - row.boxTop;
    EXPECT_GE(row.inkTop, row.boxTop - slack);
    EXPECT_LE(row.inkBottom, row.boxBottom + slack);
    EXPECT_NEAR((row.inkTop + row.inkBottom) / 2.0, (row.boxTop + row.boxBottom) / 2.0,
                0.15 * boxHeight);
    // Five sides enclose four boxes.
    ASSERT_GE(row.sides.size(), 5);
    for (int k = 0; k + 1 < row.sides.size(); ++k) {
        const double centre = (row.sides.at(k) + row.sides.at(k + 1)) / 2.0;
        EXPECT_NEAR(row.inkCentres.at(k), centre, 0.2 * box) << "box " << k;
    }
}

} // namespace ruledpaperink
