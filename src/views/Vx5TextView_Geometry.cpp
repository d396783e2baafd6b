/*
 * Scrolls a range into view and supplies the scale and end margin of the text view. A scroll
 * request first tries a small scroll that moves the range's line just inside the visible area.
 * Vertical layout, a container placement, or a line that needs no such scroll or is too far away
 * leaves the work to the base class. Positions are measured in the geometry model and divided by
 * the scale factor before they reach the scroll bar.
 */
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"

#include <QScrollBar>

#include <cmath>

using platform::Range;

namespace {
constexpr int marginPasses = 3;
constexpr qreal marginFraction = 0.25; // of the visible height
constexpr qreal factoryEndMargin = 0.25;
} // namespace

void Vx5TextView::readMarginForDocumentEnd()
{
    // An invalid value means the setting is absent; a stored zero is valid and is kept.
    const QVariant value =
        platform::UserDefaults::standard().object(settingskey::marginForDocumentEnd);
    setMarginForDocumentEnd(value.isValid() ? value.toDouble() : factoryEndMargin);
}

qreal Vx5TextView::actualScaleFactor() const
{
    const QRectF frame = geometry().frame();
    // A frame without height would divide by zero, so the scale is then 1.
    return frame.height() > 0 ? geometry().bounds().height() / frame.height() : 1.0;
}

void Vx5TextView::scrollRangeToVisibleOriginal(Range range)
{
    platform::TextViewBase::scrollRangeToVisible(range);
}

void Vx5TextView::scrollRangeToVisible(Range range)
{
    EditingViewDocument *doc = document();
    if ((doc && doc->verticalLayoutFlag()) || containerPlacement() ||
        !scrollLineIntoViewByMargin(range))
        scrollRangeToVisibleOriginal(range);
    else
        keepPlaceShown(range.location);
}

void Vx5TextView::scrollVerticallyTo(qreal y)
{
    verticalScrollBar()->setValue(int(std::trunc(y)));
}

// Answers whether the range's line was brought in; false leaves it to the base's scrolling.
bool Vx5TextView::scrollLineIntoViewByMargin(Range range)
{
    platform::LayoutManager *layout = layoutManager();
    // A location at the very end has no character to measure, so the base handles it.
    if (!layout || !textStorage() || range.location >= textStorage()->length())
        return false;
    updateGeometryModel();
    // Only the range's own paragraph: under non-contiguous layout nothing before it is needed.
    layout->ensureLayoutForCharacterRange(Range{range.location, 1});
    const qreal s = scaleFactor();
    const qreal inset = textContainerInset().height();
    const qreal height = geometry().visibleRect().height();
    const qreal margin = height * marginFraction;
    for (int pass = 0; pass < marginPasses; ++pass) {
        const qreal top = geometry().visibleRect().top();
        const qreal bottom = top + height;
        const QRectF line = layout
                                ->lineFragmentRectForGlyphAtIndex(
                                    layout->glyphIndexForCharacterAtIndex(range.location))
                                .translated(0, inset);
        // A line slightly above the visible top is aligned with it, but false is still returned so
        // the base finishes the scroll. Marked text suppresses this step.
        const qreal above = top - line.top();
        if (above > 0 && above < margin) {
            if (!hasMarkedText())
                scrollVerticallyTo(line.top() / s);
            return false;
        }
        const qreal below = line.bottom() - bottom;
        // Nothing to do if the line ends at least one line height above the bottom. With bottom
        // 800 and a line from 790 to 810, below is 10 and the scroll is 20 + 10 = 30 over the
        // scale, leaving one line spare.
        if (line.height() + below <= 0 || below >= margin)
            return false;
        scrollVerticallyTo(geometry().scrollOffset().y() + (line.height() + below) / s);
        if (line.bottom() <= geometry().visibleRect().bottom())
            return true;
    }
    return false;
}
