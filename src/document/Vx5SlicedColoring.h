// The colouring of a long range a slice at a time: the first slice (what a document shows when
// it opens) at once, the rest from the event loop, so that keys, menus and D-Bus calls are
// handled between slices. The slices take one colouring pass on over the range, so they colour
// as one pass over it does. An edit ends that pass: the slice to come moves along with the text
// and begins a new one there.
#pragma once

#include "coloring/Vx5ColoringUnderWay.h"
#include "platform/Range.h"

#include <QTimer>

#include <functional>

class Vx5SlicedColoring
{
public:
    // Colours on the pass under way over range until what lies before limit is coloured (the
    // limit at the range's end finishes it); answers the characters it coloured, which may
    // reach past the limit and the range.
    using ColorRange = std::function<platform::Range(platform::Range range, qsizetype limit,
                                                     Vx5ColoringUnderWay &underWay)>;

    // The first slice holds what a screen shows (this when the screen is not known yet) and
    // takes a few milliseconds; the later ones take some ten milliseconds each.
    static constexpr qsizetype FirstSliceLength = qsizetype(1) << 14;
    static constexpr qsizetype SliceLength = qsizetype(1) << 17;

    explicit Vx5SlicedColoring(ColorRange colorRange);

    // Colours the first slice of the range now, the rest later; joins a colouring under way.
    void start(platform::Range range, qsizetype firstSliceLength = FirstSliceLength);
    void stop();
    bool isPending() const { return m_timer.isActive(); }
    // The text's characters in range were replaced, changing its length by delta.
    void textDidChange(platform::Range range, qsizetype delta);

private:
    void colorNextSlice(qsizetype length);

    ColorRange m_colorRange;
    QTimer m_timer;
    qsizetype m_next = 0;
    qsizetype m_end = 0;
    Vx5ColoringUnderWay m_underWay;
};
