/*
 * Builds a cursor from an image resource with its fixed hot spot, or returns the standard I-beam
 * when the image cannot be loaded.
 */
#include "views/VelloxCursor.h"

#include <QPixmap>

namespace views {

QCursor velloxIBeamCursor()
{
    const QPixmap image(QStringLiteral(":/images/VelloxIbeam.png"));
    if (image.isNull())
        return QCursor(Qt::IBeamCursor);
    return QCursor(image, velloxIBeamHotSpot.x(), velloxIBeamHotSpot.y());
}

} // namespace views
