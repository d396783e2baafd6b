/*
 * Computes a line number's text and position from measurements passed in, and chooses the font it
 * is drawn with.
 */
#include "views/NumberLabel.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace views {

QFont NumberLabel::font(bool paragraphMode)
{
    QFont font(QStringLiteral("Helvetica"));
    // Qt substitutes a missing family silently; QFontInfo names the font really found.
    if (QFontInfo(font).family().compare(QStringLiteral("Helvetica"), Qt::CaseInsensitive) != 0)
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(9);
    font.setItalic(paragraphMode);
    return font;
}

NumberLabel NumberLabel::place(const QString &text, qreal textWidth, const QRectF &fragment,
                               const Metrics &metrics)
{
    NumberLabel label{text, {}};
    const qreal top = fragment.y() + metrics.topInset;
    qreal x = metrics.stripWidth - textWidth - 2;
    if (x < 0) {
        label.text = tooWide();
        x = 0;
    }
    qreal y = top;
    // With height 20, cap height 7, and no inset or extra spacing, y is 10 - 7 = 3.
    if (fragment.height() * 0.5 > metrics.capHeight)
        y = (fragment.height() - metrics.lineSpace) * 0.5 + top - metrics.capHeight;
    const qreal scale = metrics.scale > 0 ? metrics.scale : 1;
    // Only y is in text points and needs the scale; x was computed in strip points.
    label.origin = QPointF(x, y / scale);
    return label;
}

} // namespace views
