/*
 * Builds a small but real text layout and offers two ways to examine it. The constructor joins a
 * text storage, a layout manager and one container under temporary defaults; after that the lines
 * can be read as strings, or the text can be painted into an image and its inked pixel columns
 * counted. The second way finds glyphs that stick out even when the line breaks are right.
 */
#include "JapaneseLayoutFixture.h"

#include "platform/Localization.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace vxviews {

QVariantMap factoryLineBreakingDefaults(bool endKinsokuOption)
{
    using platform::localizedString;
    return {{QStringLiteral("Vx5TopKinsokuChars"), localizedString("DefaultTopKinsokuChars")},
            {QStringLiteral("Vx5EndKinsokuChars"), localizedString("DefaultEndKinsokuChars")},
            {QStringLiteral("Vx5BurasagariChars"), localizedString("DefaultBurasagariChars")},
            {QStringLiteral("Vx5BunriKinshiChars"), localizedString("DefaultBunrikinshiChars")},
            {QStringLiteral("Vx5EndKinsokuOption"), endKinsokuOption}};
}

QFont JapaneseLayout::font()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(20);
    return font;
}

qreal JapaneseLayout::cell()
{
    return QFontMetricsF(font()).horizontalAdvance(QChar(0x3042));
}

qreal JapaneseLayout::widthOfCells(int cells)
{
    // Half a pixel to spare, so that rounding never drops the last cell.
    return cells * cell() + 2 * padding + 0.5;
}

// The settings must be constructed before the storage and the layout, which are handed its
// defaults, so the member order in the struct matters. The container is made very tall so that its
// height does not cut the text short.
JapaneseLayout::JapaneseLayout(const QString &text, qreal containerWidth, bool endKinsokuOption)
    : settings(factoryLineBreakingDefaults(endKinsokuOption)), storage(*settings.defaults),
      layout(*settings.defaults), container(QSizeF(containerWidth, 1e7))
{
    storage.setString(text);
    storage.setWrappingMode(1);
    layout.setBackgroundLayoutEnabled(false);
    layout.setFont(font());
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
}

QStringList JapaneseLayout::lineTexts()
{
    QStringList lines;
    layout.enumerateLineFragments(
        platform::Range{0, storage.length()}, [&](const platform::LineFragment &fragment) {
            lines << storage.string().mid(fragment.characterRange.location,
                                          fragment.characterRange.length);
            // Returning true carries the enumeration on to the next line.
            return true;
        });
    return lines;
}

int JapaneseLayout::inkColumnsPast(qreal x)
{
    const QRectF used = layout.usedRectForTextContainer();
    // The image is four cells wider than the container, so ink beyond the edge is recorded instead
    // of being clipped away unseen.
    QImage image(int(container.width() + 4 * cell()), int(used.height()) + 10,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout.drawGlyphsForGlyphRange(&painter, platform::Range{0, storage.length()}, QPointF());
    }
    int columns = 0;
    // Rounding up skips a pixel column that the edge cuts through: for x = 125.5 counting starts
    // at 126.
    for (int column = int(std::ceil(x)); column < image.width(); ++column) {
        bool ink = false;
        for (int row = 0; row < image.height() && !ink; ++row)
            ink = image.pixel(column, row) != QColor(Qt::white).rgb();
        columns += ink;
    }
    return columns;
}

int JapaneseLayout::inkColumnsPastTheLineEnd()
{
    return inkColumnsPast(container.width() - padding);
}

} // namespace vxviews
