// Where a text view's ink lies in a grab: past the right end of its lines, its bounding box, the
// ruler's caret marker.
#pragma once

#include <QRect>
#include <QVector>

class QImage;
class Vx5TextView;

namespace textviewink {

// Columns of `shot`, a grab of the view's viewport, right of the text container's line end
// that are not background.
int columnsPastTheLineEnd(Vx5TextView *view, const QImage &shot);

// Pixels of a clear red (text drawn in red).
int redPixels(const QImage &image);

// The bounding box of the pixels darker than the threshold.
QRect inkBox(const QImage &image, int threshold = 128);

// Columns of a grab of the ruler whose bottom rows show the caret marker's blue.
QVector<int> rulerMarkerColumns(const QImage &ruler);

} // namespace textviewink
