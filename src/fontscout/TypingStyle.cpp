/*
 * Builds a new typing format by laying the usable parts of a choice over a copy of the current
 * one.
 */
#include "fontscout/TypingStyle.h"

#include "fontscout/FontsList.h"

#include <QColor>
#include <QFont>

namespace typingstyle {

namespace {

double fractionOf(const QVariantList &color, int index)
{
    // A missing component counts as 0; 70000 is held to 1.0.
    const double value = index < color.size() ? color[index].toDouble() : 0;
    return std::clamp(value / 65535.0, 0.0, 1.0);
}

} // namespace

QTextCharFormat applied(const QTextCharFormat &current, const QString &fontName, double size,
                        const QVariantList &color)
{
    QTextCharFormat format = current;
    if (!color.isEmpty() && color.first().toDouble() >= 0) {
        format.setForeground(
            QColor::fromRgbF(fractionOf(color, 0), fractionOf(color, 1), fractionOf(color, 2)));
    }
    // setFont() writes the whole font back, so a property left unresolved in current would become
    // a fixed default.
    QFont font = current.font();
    if (size > 0)
        font.setPointSizeF(size);
    if (FontsList::isInstalled(fontName))
        font.setFamilies({fontName});
    format.setFont(font);
    return format;
}

} // namespace typingstyle
