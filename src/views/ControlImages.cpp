/*
 * Looks for an image resource first and draws a small line picture only when there is none; a name
 * that matches no drawing gives a fully transparent icon.
 */
#include "views/ControlImages.h"

#include <QAbstractButton>
#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace views {

namespace {
QPixmap drawnImage(const QString &name)
{
    QPixmap pixmap(12, 12);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    if (name == QLatin1String("SplitButton")) {
        painter.drawRect(1, 1, 9, 9);
        painter.drawLine(1, 5, 10, 5);
    } else if (name == QLatin1String("ColapseButton")) {
        painter.drawRect(1, 1, 9, 9);
    } else if (name == QLatin1String("OpenRuler") || name == QLatin1String("CloseRuler")) {
        painter.drawLine(1, 3, 10, 3);
        // Four ticks, at 1, 4, 7 and 10; they reach down to 7 for OpenRuler and to 5 for
        // CloseRuler.
        for (int x = 1; x <= 10; x += 3)
            painter.drawLine(x, 3, x, name == QLatin1String("OpenRuler") ? 7 : 5);
    } else if (name == QLatin1String("editable")) {
        painter.drawLine(2, 10, 9, 3);
        painter.drawLine(2, 10, 4, 10);
    } else if (name == QLatin1String("preventEditing")) {
        painter.drawRect(2, 5, 8, 6);
        // Arc angles count sixteenths of a degree, so this is the upper half of the ellipse.
        painter.drawArc(3, 1, 6, 8, 0, 180 * 16);
    }
    return pixmap;
}
} // namespace

QIcon controlImage(const QString &name)
{
    const QString resource = QStringLiteral(":/images/%1.png").arg(name);
    if (QFile::exists(resource))
        return QIcon(resource);
    return QIcon(drawnImage(name));
}

void setControlImage(QAbstractButton *button, const QString &name)
{
    button->setIcon(controlImage(name));
    button->setProperty("imageName", name);
}

} // namespace views
