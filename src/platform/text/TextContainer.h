// The region a layout manager fills with lines: a width (or no wrapping at all), a height it
// may grow to, and the padding kept free at both ends of every line fragment.
#pragma once

#include <QSizeF>

namespace platform {

class LayoutManager;

class TextContainer
{
public:
    // Widths at or beyond this do not wrap (the document width of "no wrapping").
    static constexpr qreal NoWrapWidth = 1.0e7;
    static constexpr qreal DefaultLineFragmentPadding = 5.0;

    explicit TextContainer(QSizeF size = QSizeF(NoWrapWidth, 1.0e7));

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    qreal width() const { return m_size.width(); }
    void setWidth(qreal width) { setSize(QSizeF(width, m_size.height())); }

    // The view keeps the container's width (or height) equal to its own when tracking.
    bool widthTracksTextView() const { return m_widthTracksTextView; }
    void setWidthTracksTextView(bool on) { m_widthTracksTextView = on; }
    bool heightTracksTextView() const { return m_heightTracksTextView; }
    void setHeightTracksTextView(bool on) { m_heightTracksTextView = on; }

    qreal lineFragmentPadding() const { return m_padding; }
    void setLineFragmentPadding(qreal padding);

    bool wraps() const { return m_size.width() < NoWrapWidth; }
    // The width lines are broken to: the container width less the padding on both sides.
    qreal wrapWidth() const;

    LayoutManager *layoutManager() const { return m_layoutManager; }

private:
    friend class LayoutManager;
    void notifyLayoutManager();

    QSizeF m_size;
    qreal m_padding = DefaultLineFragmentPadding;
    bool m_widthTracksTextView = true;
    bool m_heightTracksTextView = false;
    LayoutManager *m_layoutManager = nullptr;
};

} // namespace platform
