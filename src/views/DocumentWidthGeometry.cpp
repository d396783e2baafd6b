/*
 * Computes the line length and the view's extent purely from the settings passed in. Outside
 * no-wrap mode the two are tied by frame = line length / scale, so a width of 600 at scale 2 gives
 * a frame of 300.
 */
#include "views/DocumentWidthGeometry.h"

namespace views {

namespace {
// Keeps the divisions below valid: zero, a negative number and NaN all become 1.
double safeScale(double scale)
{
    return scale > 0 ? scale : 1.0;
}

LineGeometry windowGeometry(double scale, double clipExtent)
{
    return {clipExtent, clipExtent * scale, true, false};
}
} // namespace

LineGeometry DocumentWidthGeometry::forNewPane(const WidthSettings &settings, double clipExtent,
                                               double rulerInset)
{
    const double s = safeScale(settings.scale);
    switch (DocumentWidthMode(settings.mode)) {
    case DocumentWidthMode::Window: {
        // With a clip extent of 500, scale 2 and an inset of 20, the line length is 980 and the
        // frame 490.
        const double length = clipExtent * s - rulerInset;
        return {length / s, length, true, false};
    }
    case DocumentWidthMode::NoWrap:
        return {noWrapLineLength / s, noWrapLineLength, false, true};
    // Fixed and Paper land here, and so does a number outside the enum.
    default:
        return {settings.documentWidth / s, settings.documentWidth, false, false};
    }
}

std::optional<LineGeometry> DocumentWidthGeometry::forWidthChange(const WidthSettings &current,
                                                                  double newWidth, int newMode,
                                                                  double clipExtent)
{
    const double s = safeScale(current.scale);
    const bool sameWidth = newWidth == current.documentWidth;
    switch (DocumentWidthMode(newMode)) {
    case DocumentWidthMode::Fixed:
    case DocumentWidthMode::Paper:
        if (newMode == current.mode && sameWidth)
            return std::nullopt;
        return LineGeometry{newWidth / s, newWidth, false, false};
    case DocumentWidthMode::Window:
        if (current.mode == newMode && sameWidth)
            return std::nullopt;
        return windowGeometry(s, clipExtent);
    case DocumentWidthMode::NoWrap:
        // A new width alone is no change here, since the line length does not depend on it.
        if (current.mode == newMode)
            return std::nullopt;
        return LineGeometry{newWidth / s, noWrapLineLength, false, true};
    }
    return std::nullopt;
}

LineGeometry DocumentWidthGeometry::forScaleChange(const WidthSettings &current,
                                                   const LineGeometry &geometry, double newScale,
                                                   double clipExtent)
{
    const double s = safeScale(newScale);
    if (DocumentWidthMode(current.mode) == DocumentWidthMode::Window)
        return windowGeometry(s, clipExtent);
    LineGeometry scaled = geometry;
    // A frame of 300 at scale 2 becomes 150 at scale 4: frame times scale stays at 600, which is
    // why the line length can be kept.
    scaled.frameExtent = geometry.frameExtent * safeScale(current.scale) / s;
    return scaled;
}

} // namespace views
