// The small marks drawn for invisible characters (line ends, tabs, spaces, ideographic and
// no-break spaces, line and page separators, vertical tabs), computed from a character's place
// on its line. Pure geometry, so it is tested without a window.
#pragma once

#include <QChar>
#include <QPainterPath>
#include <QRectF>
#include <QVector>

#include <optional>

struct Vx5MarkPlace
{
    QChar character;
    QPointF base;                      // glyph origin: x, and y on the baseline (view coordinates)
    qreal usedTop = 0;                 // top of the used rectangle of the character's line
    qreal usedHeight = 0;              // height of that used rectangle
    qreal fragmentHeight = 0;          // height of the line fragment
    bool baselineAtUsedBottom = false; // the glyph's baseline lies on the used rect's bottom
    qreal width = 0;                   // room of a space character (see Vx5LayoutManager)
    int direction = 1;                 // -1 in right-to-left paragraphs
    bool vertical = false;
};

struct Vx5InvisibleMark
{
    struct Piece
    {
        QPainterPath path;
        bool fill = false;
        bool stroke = false;
    };
    QVector<Piece> pieces;

    QRectF boundingRect() const;
    static std::optional<Vx5InvisibleMark> forPlace(const Vx5MarkPlace &place);
};
