// A document's print information: the paper with its orientation and margins, in points, and
// the scale at which the document's pages go onto it. The page strip lays pages out on the
// sheet (the paper as the document sees it, divided by the scale); printing shrinks or
// enlarges each sheet back onto the paper.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

namespace pageview {

class PrintInfo
{
public:
    static constexpr qreal MinimumScale = 0.1;
    static constexpr qreal MaximumScale = 4.0;

    // A4 portrait with the factory margins, at full size.
    PrintInfo();
    PrintInfo(QSizeF paperSize, QMarginsF margins, qreal scalingFactor = 1.0);

    // The paper as oriented (a landscape A4 is 842 wide), points.
    QSizeF paperSize() const;
    QMarginsF margins() const { return m_layout.margins(); }
    QPageSize pageSize() const { return m_layout.pageSize(); }
    QPageLayout::Orientation orientation() const { return m_layout.orientation(); }
    qreal scalingFactor() const { return m_scale; }
    QPageLayout pageLayout() const { return m_layout; }

    // Whether a paper (points, either orientation) is no larger than the largest ISO, JIS and ANSI
    // sheets printers know; a file may ask for no more.
    static bool fitsLargestSheet(QSizeF paperSize);
    // An unnamed size becomes a custom paper; a known one keeps its name. A size past the
    // largest sheet is ignored.
    void setPaperSize(QSizeF paperSize);
    void setPageSize(const QPageSize &size, QPageLayout::Orientation orientation);
    void setMargins(QMarginsF margins) { m_layout.setMargins(margins); }
    // Kept within the minimum and maximum scale; a value that is not finite is ignored.
    void setScalingFactor(qreal scale);

    // Text is laid out in the screen's logical pixels, paper is measured in points: the pixels a
    // point takes, so that a font prints at its size in points (96 / 72 at 96 dpi).
    static qreal layoutUnitsPerPoint();

    // The length of a line on paper in the layout's units: across the paper for horizontal
    // text, down it for vertical text.
    qreal virtualWidth(bool vertical) const;
    // The paper and margins in the layout's units the page strip lays out, for a fit ratio that
    // shrinks pages further (1: none).
    QSizeF sheetSize(qreal fitRatio = 1.0) const;
    QMarginsF sheetMargins(qreal fitRatio = 1.0) const;

    // The job's own settings: copies, whether they collate, and the pages (0 to 0: all).
    int copies() const { return m_copies; }
    void setCopies(int copies);
    bool collates() const { return m_collates; }
    void setCollates(bool on) { m_collates = on; }
    int firstPage() const { return m_firstPage; }
    int lastPage() const { return m_lastPage; }
    // A range that is not 1 ≤ first ≤ last is all pages.
    void setPageRange(int first, int last);
    // Paper, orientation, margins and scale alike.
    bool hasSameLayout(const PrintInfo &other) const;

    bool operator==(const PrintInfo &other) const;
    bool operator!=(const PrintInfo &other) const { return !(*this == other); }

private:
    QPageLayout m_layout;
    qreal m_scale = 1.0;
    int m_copies = 1;
    bool m_collates = true;
    int m_firstPage = 0;
    int m_lastPage = 0;
};

} // namespace pageview
