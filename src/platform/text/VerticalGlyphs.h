// Glyphs of vertical text. Qt lays text out horizontally only, so a vertical line is laid out
// as a horizontal one and turned a quarter clockwise; the characters that vertical text keeps
// upright (kanji, kana, fullwidth forms) are drawn upright in their cells instead, shaped top
// to bottom by HarfBuzz so that the font's vertical forms ('vert') and metrics apply.
#pragma once

#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>

namespace platform {

// How a character stands in vertical text (Unicode's vertical orientation property).
enum class VerticalOrientation {
    Rotated,            // turned with the line (Latin, digits, most symbols)
    Upright,            // stands upright (kanji, kana)
    TransformedUpright, // upright, in the font's vertical form (。、 in most fonts)
    TransformedRotated, // the font's vertical form, else turned (brackets, ー)
};
VerticalOrientation verticalOrientation(char32_t character);

// One glyph of a character set vertically. The pen stands at the top centre of the
// character's cell, y growing downward; offset places the glyph's horizontal origin.
struct VerticalGlyph
{
    quint32 index = 0;
    QPointF offset;
};

struct VerticalCluster
{
    QVector<VerticalGlyph> glyphs;
    qreal advance = 0; // down the column, in pixels of the font
    // False when a character that vertical text turns has no vertical form in the font: it is
    // drawn turned with the line.
    bool upright = true;
};

// Shapes one character (or cluster) of text top to bottom in the raw font, with the context
// around it. Empty when the font has no tables to shape with.
VerticalCluster shapeVertically(const QRawFont &font, const QString &text, qsizetype from,
                                qsizetype length);

// The advance of a string down a column (vertical advances, vertical forms applied).
qreal verticalAdvance(const QRawFont &font, const QString &text);

} // namespace platform
