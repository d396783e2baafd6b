/*
 * Builds the vector shapes that stand for invisible characters, placed from a character's base
 * point and scaled to its line or its width. One switch picks the shape after the shared position
 * and size are worked out, and some cases then adjust these. The y axis points down, so
 * subtracting moves a shape up.
 */
#include "views/Vx5InvisibleMark.h"

#include <algorithm>

namespace {

using Piece = Vx5InvisibleMark::Piece;

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath square(QPointF topLeft, qreal side)
{
    QPainterPath path;
    path.addRect(QRectF(topLeft, QSizeF(side, side)));
    return path;
}

// A return arrow: a filled head at the left and a curve rising to the right of it.
Piece returnArrow(qreal xs, qreal y, qreal s)
{
    QPainterPath path = polygon({{xs + 0.3 * s, y}, {xs + 0.4 * s, y - 0.4 * s}, {xs, y}});
    path.moveTo(xs + 0.3 * s, y);
    const qreal r = 0.5 * s;
    // The circle rests on y: -90 degrees is its lowest point, and 240 degrees counter-clockwise
    // runs up the right side to the upper left. arcTo() adds the straight line from the head to
    // the start.
    path.arcTo(QRectF(xs + 0.5 * s - r, y - 0.5 * s - r, 2 * r, 2 * r), -90, 240);
    return Piece{path, true, true};
}

bool isMarkedLineEnd(char16_t c)
{
    return c == 0x000A || c == 0x2029 || c == 0x000D || c == 0x000C || c == 0x2028;
}

} // namespace

QRectF Vx5InvisibleMark::boundingRect() const
{
    QRectF bounds;
    for (const Piece &piece : pieces)
        bounds =
            bounds.isNull() ? piece.path.boundingRect() : bounds.united(piece.path.boundingRect());
    // A mark without pieces gives a null rectangle.
    return bounds;
}

std::optional<Vx5InvisibleMark> Vx5InvisibleMark::forPlace(const Vx5MarkPlace &place)
{
    const char16_t c = place.character.unicode();
    const qreal x = place.base.x();
    qreal y = place.base.y();
    if (isMarkedLineEnd(c) && place.baselineAtUsedBottom)
        y -= 0.3 * place.usedHeight;
    // The ideographic space is left out because its own case shifts it for vertical text.
    if (place.vertical && c != 0x3000)
        y += 0.2 * place.fragmentHeight;
    // A used height of 20 gives 6; from 30 up the size stays at 9.
    qreal s = std::min(9.0, 0.3 * place.usedHeight);
    // A mark of width s spans x + 0.2s to x + 1.2s in the positive direction, otherwise x - 0.8s
    // to x + 0.2s.
    const qreal k = place.direction > 0 ? 0.2 : -0.8;
    qreal xs = x + k * s;
    const qreal w = place.width;

    Vx5InvisibleMark mark;
    switch (c) {
    case 0x000A:
    case 0x2029:
        mark.pieces.append(returnArrow(xs, y, s));
        break;
    case 0x000D: {
        // The arrow is lifted by 0.3s so that the box around it, which reaches 0.3s below, ends
        // exactly at y.
        const qreal yc = y - 0.3 * s;
        // In the positive direction the box, 0.3s left of the arrow, then begins exactly at x.
        xs = place.direction > 0 ? x + 0.3 * s : x - 0.7 * s;
        mark.pieces.append(returnArrow(xs, yc, s));
        mark.pieces.append(
            Piece{square(QPointF(xs - 0.3 * s, yc - 1.3 * s), 1.6 * s), false, true});
        break;
    }
    case 0x000C:
        // Larger than the other line ends, so xs must be worked out again: a used height of 12
        // gives 6 instead of 3.6.
        s = std::min(9.0, 0.5 * place.usedHeight);
        xs = x + k * s;
        mark.pieces.append(Piece{square(QPointF(xs, y - s), s), false, true});
        mark.pieces.append(Piece{polygon({{xs + 0.2 * s, y - 0.8 * s},
                                          {xs + 0.8 * s, y - 0.8 * s},
                                          {xs + 0.5 * s, y - 0.2 * s}}),
                                 true, false});
        break;
    case 0x2028:
        mark.pieces.append(Piece{
            polygon({{xs, y - 0.5 * s}, {xs + 0.4 * s, y}, {xs + 0.4 * s, y - s}}), true, true});
        break;
    case 0x0020:
    case 0x00A0:
        // Sized by the character's width, not by s: a width of 5 gives a triangle 4 wide and 4
        // high.
        mark.pieces.append(
            Piece{polygon({{x + 0.1 * w, y}, {x + 0.9 * w, y}, {x + 0.5 * w, y - 0.8 * w}}),
                  c == 0x00A0, true});
        break;
    case 0x3000: {
        const qreal q = 0.6 * w;
        // A width of 10 gives a square of 6 with 2 free on either side. In vertical text, half a
        // side lower centres it on y.
        const qreal top = y - q + (place.vertical ? 0.5 * q : 0);
        mark.pieces.append(Piece{square(QPointF(x + 0.2 * w, top), q), false, true});
        break;
    }
    case 0x0009: {
        // The height available above y, at most 14; with none left there is no mark. For 12 the
        // triangle is 7.2 high and 2.4 wide.
        const qreal t = std::min(14.0, y - place.usedTop);
        if (t <= 0)
            return std::nullopt;
        mark.pieces.append(
            Piece{polygon({{x, y}, {x, y - 0.6 * t}, {x + 0.2 * t, y - 0.3 * t}}), true, false});
        break;
    }
    case 0x000B: {
        // Unlike the tab's, this height has no upper limit, so the diamond grows with the line.
        const qreal t = y - place.usedTop;
        if (t <= 0)
            return std::nullopt;
        mark.pieces.append(Piece{polygon({{x + 0.1 * t, y},
                                          {x, y - 0.3 * t},
                                          {x + 0.1 * t, y - 0.6 * t},
                                          {x + 0.2 * t, y - 0.3 * t}}),
                                 true, false});
        break;
    }
    default:
        return std::nullopt;
    }
    return mark;
}
