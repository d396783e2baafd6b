#include "pageview/CharacterMetrics.h"

#include "platform/text/VerticalGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>

namespace pageview {

namespace {

// The advance down a column of a character that vertical text sets upright, in the font that
// draws it (a fallback font for kanji in a Latin font); an em when it can't be shaped.
double verticalAdvanceOf(const QFont &font, const QString &glyph)
{
    QTextLayout layout(glyph, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const double advance =
        runs.isEmpty() ? 0 : platform::verticalAdvance(runs.first().rawFont(), glyph);
    return advance > 0 ? advance : emSize(font);
}

} // namespace

QSizeF characterSize(const QFont &font, const QString &string, bool vertical)
{
    const QFontMetricsF metrics(font);
    const double lineHeight = std::ceil(metrics.ascent() + metrics.descent());
    if (string.isEmpty())
        return QSizeF(0, lineHeight);
    const char32_t first = string.at(0).isHighSurrogate() && string.size() > 1
                               ? QChar::surrogateToUcs4(string.at(0), string.at(1))
                               : string.at(0).unicode();
    const QString glyph = QString::fromUcs4(&first, 1);
    const bool upright =
        vertical && platform::verticalOrientation(first) != platform::VerticalOrientation::Rotated;
    const double width =
        upright ? verticalAdvanceOf(font, glyph) : metrics.horizontalAdvance(glyph);
    return QSizeF(width, lineHeight);
}

double emSize(const QFont &font)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return points * QFontMetricsF(font).fontDpi() / 72.0;
}

double characterHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent();
}

} // namespace pageview
