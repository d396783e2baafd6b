// Where a text view's ink lies in a grab: past the right end of its lines, its bounding box, the
// ruler's caret marker.
#pragma once

#include <QRect>
#include <QVector>

class QImage;
class Vx5TextView;
namespace platform {
class TextViewBase;
}

namespace textviewink {

// Columns of `shot`, a grab of the view's viewport, right of the text container's line end
// that are not background.
int columnsPastTheLineEnd(Vx5TextView *view, const QImage &shot);

// The view's viewport as it paints without focus: no caret, no focus ring.
QImage shotWithoutCaret(platform::TextViewBase *view);

// Pixels of a clear red (text drawn in red).
int redPixels(const QImage &image);

// The bounding box of the pixels darker than the threshold.
QRect inkBox(const QImage &image, int threshold = 128);

// Columns of a grab of the ruler whose bottom rows show the caret marker's blue.
QVector<int> rulerMarkerColumns(const QImage &ruler);

} // namespace textviewink
