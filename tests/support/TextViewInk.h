// What a text view paints past the right end of its lines.
#pragma once

class QImage;
class Vx5TextView;

namespace textviewink {

// Columns of `shot`, a grab of the view's viewport, right of the text container's line end
// that are not background.
int columnsPastTheLineEnd(Vx5TextView *view, const QImage &shot);

} // namespace textviewink
