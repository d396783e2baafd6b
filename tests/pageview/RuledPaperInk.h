// Where ruled paper's rules and the text on it lie in a picture of a page (a grab or a PDF
// page), for checks that the text sits in its boxes and the rules cover the text area.
#pragma once

#include <QImage>
#include <QList>

namespace ruledpaperink {

// The rules' brown, against the text's black and the paper's white.
bool isRule(const QImage &image, int x, int y);
bool isText(const QImage &image, int x, int y);

// The rows (y) holding a rule running across at least `share` of the picture's width.
QList<int> rulesAcross(const QImage &image, double share = 0.5);

// A picture of the start of the first row of boxes turned so that the row runs left to right
// from the top left: vertical text's columns run down from the right, so they are turned a
// quarter anticlockwise.
QImage rowsLeftToRight(const QImage &image, bool vertical);

// How the text of the first row of boxes sits in them, in a picture from rowsLeftToRight.
struct FirstRow
{
    int boxTop = -1, boxBottom = -1; // the box's rules
    int inkTop = -1, inkBottom = -1; // the text's ink in that row
    QList<int> sides;                // the boxes' sides, left to right
    QList<double> inkCentres;        // the centre of the ink between each pair of sides
};
FirstRow firstRow(const QImage &turned);

// Checks, in a picture from rowsLeftToRight, that the first row holds one character in each box
// of width `box`, its ink inside the row's rules (give or take `slack` pixels) and centred in
// the row and in each box.
void expectOneCharacterInEachBox(const QImage &turned, double box, int slack);

} // namespace ruledpaperink
