#include "pageview/CharacterMetrics.h"

#include <QFontMetricsF>

#include <cmath>

namespace pageview {

namespace {

bool isUpright(char32_t character)
{
    switch (QChar::script(character)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        // Full-width forms and CJK punctuation stand upright too.
        return (character >= 0x3000 && character <= 0x303F) ||
               (character >= 0xFF01 && character <= 0xFF60);
    }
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
    const double width =
        vertical && isUpright(first) ? emSize(font) : metrics.horizontalAdvance(glyph);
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
