// How a pane's text view and text container are sized for a document width mode and a zoom
// factor. Everything is measured along the lines (the width in horizontal layout, the height
// in vertical layout); "frame" is in screen points, "line length" and "bounds" in text points.
#pragma once

#include <optional>

namespace views {

enum class DocumentWidthMode { Fixed = 0, Window = 1, Paper = 2, NoWrap = 3 };

// Line length of the no-wrap mode: lines never reach it.
constexpr double noWrapLineLength = 1e9;

struct LineGeometry
{
    double frameExtent = 0;     // the text view's extent along the lines, screen points
    double lineLength = 0;      // the text container's width, text points
    bool tracksView = false;    // the line length follows the view (window mode)
    bool growsWithText = false; // the view grows along the lines with its longest line (no wrap)
    bool operator==(const LineGeometry &) const = default;
};

struct WidthSettings
{
    int mode = int(DocumentWidthMode::Window); // the document's docWidthSyncFlag
    double documentWidth = 0;                  // the document's docWidth, text points
    double scale = 1;                          // the document's scaleFactor
};

class DocumentWidthGeometry
{
public:
    // Geometry of a newly built pane. clipExtent is the clip view's extent along the lines;
    // rulerInset is taken off it in vertical layout, where the ruler lies across the lines.
    static LineGeometry forNewPane(const WidthSettings &settings, double clipExtent,
                                   double rulerInset = 0);
    // Geometry after the document asks for another width or mode; nothing when the request
    // changes nothing (same mode and width, or no-wrap again) or names no mode.
    static std::optional<LineGeometry> forWidthChange(const WidthSettings &current, double newWidth,
                                                      int newMode, double clipExtent);
    // Geometry after the zoom factor changes from current.scale to newScale. In window mode
    // the view keeps the clip view's extent and the lines rewrap; otherwise the text keeps
    // its layout and the view's extent scales.
    static LineGeometry forScaleChange(const WidthSettings &current, const LineGeometry &geometry,
                                       double newScale, double clipExtent);
};

} // namespace views
