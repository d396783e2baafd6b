// Where the number strip writes the label of one line fragment: right-aligned two points from
// the strip's right edge (" ***" at the left edge when the number does not fit), and
// vertically at the middle of the line less the label's cap height, or at the line's top when
// the line is too low for that. Needs no widget.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace views {

struct NumberLabel
{
    QString text;
    QPointF origin; // the label's top left, strip points; y along the text view's frame

    static QString tooWide() { return QStringLiteral(" ***"); }
    // The label font: "Helvetica" 9 points (else the system font), italic for paragraphs.
    static QFont font(bool paragraphMode);

    struct Metrics
    {
        qreal stripWidth = 0;
        qreal capHeight = 0; // the label font's cap height in text points (× the scale)
        qreal lineSpace = 0; // the document's extra line spacing, text points
        qreal topInset = 0;  // text container inset: container to view coordinates
        qreal scale = 1;     // text points per screen point
    };

    // fragment: the line fragment in container coordinates.
    static NumberLabel place(const QString &text, qreal textWidth, const QRectF &fragment,
                             const Metrics &metrics);
};

} // namespace views
