/*
 * Keeps a document's paper, margins and print scale in points and turns them into the sizes the
 * layout works in. Each change of paper or orientation builds a new QPageLayout through
 * fullPageLayout and carries the current margins over. Sizes handed out are points times
 * layoutUnitsPerPoint, divided by the scale, so a smaller scale gives a larger sheet to lay text
 * out on. The setters for paper, scale, copies and page range ignore, clamp or reset values out of
 * range, so the scale can be divided by without a check.
 */
#include "pageview/PrintInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace pageview {

namespace {

QPageLayout fullPageLayout(const QPageSize &size, QPageLayout::Orientation orientation,
                           QMarginsF margins)
{
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Point);
    // Margins are the document's to choose; the sheet checks them against the paper.
    layout.setMode(QPageLayout::FullPageMode);
    // The mode has to be set first: in standard mode QPageLayout refuses margins outside its
    // minimum and maximum.
    layout.setMargins(margins);
    return layout;
}

} // namespace

PrintInfo::PrintInfo()
    : m_layout(fullPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(72, 90, 72, 90)))
{
}

// Starts from the default A4 at full size, so a paper size or scale that its setter ignores leaves
// that default standing.
PrintInfo::PrintInfo(QSizeF paperSize, QMarginsF margins, qreal scalingFactor) : PrintInfo()
{
    setPaperSize(paperSize);
    setMargins(margins);
    setScalingFactor(scalingFactor);
}

QSizeF PrintInfo::paperSize() const
{
    return m_layout.fullRect(QPageLayout::Point).size();
}

bool PrintInfo::fitsLargestSheet(QSizeF paperSize)
{
    // Widths and heights are maximised separately, so the limit is the smallest portrait rectangle
    // that holds all four sheets. It is worked out once, on the first call.
    static const QSizeF largest = [] {
        QSizeF size;
        for (const QPageSize::PageSizeId id :
             {QPageSize::B0, QPageSize::JisB0, QPageSize::AnsiE, QPageSize::ArchE})
            size = size.expandedTo(QPageSize(id).size(QPageSize::Point));
        return size;
    }();
    const qreal shorter = std::min(paperSize.width(), paperSize.height());
    const qreal longer = std::max(paperSize.width(), paperSize.height());
    return shorter <= largest.width() && longer <= largest.height();
}

void PrintInfo::setPaperSize(QSizeF paperSize)
{
    if (!paperSize.isValid() || !std::isfinite(paperSize.width()) ||
        !std::isfinite(paperSize.height()) || !fitsLargestSheet(paperSize))
        return;
    const bool landscape = paperSize.width() > paperSize.height();
    // QPageLayout turns the size itself for landscape, so it must be given the portrait form: 842
    // by 595 is stored as 595 by 842 with Landscape, and paperSize() gives 842 by 595 again. With
    // the fuzzy match, a size a point or so off a standard sheet takes that sheet's exact size.
    const QSizeF portrait = landscape ? paperSize.transposed() : paperSize;
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    setPageSize(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrintInfo::setPageSize(const QPageSize &size, QPageLayout::Orientation orientation)
{
    m_layout = fullPageLayout(size, orientation, margins());
}

void PrintInfo::setScalingFactor(qreal scale)
{
    if (std::isfinite(scale))
        m_scale = std::clamp(scale, MinimumScale, MaximumScale);
}

qreal PrintInfo::layoutUnitsPerPoint()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, or with a resolution that is unusable, 96 dpi is assumed, which gives 4/3
    // units to a point.
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return (std::isfinite(dpi) && dpi > 0 ? dpi : 96.0) / 72.0;
}

qreal PrintInfo::virtualWidth(bool vertical) const
{
    const QSizeF paper = paperSize();
    const QMarginsF m = margins();
    // A4 portrait with the default margins leaves 595 - 144 = 451 points across. At 96 dpi and a
    // scale of 0.5 that is 451 * 4/3 / 0.5, about 1203 units.
    const qreal length =
        vertical ? paper.height() - m.top() - m.bottom() : paper.width() - m.left() - m.right();
    return length * layoutUnitsPerPoint() / m_scale;
}

QSizeF PrintInfo::sheetSize(qreal fitRatio) const
{
    return paperSize() * layoutUnitsPerPoint() * fitRatio / m_scale;
}

QMarginsF PrintInfo::sheetMargins(qreal fitRatio) const
{
    // Must use the same factor as sheetSize, or the margins would no longer be in proportion to
    // the sheet.
    return margins() * layoutUnitsPerPoint() * fitRatio / m_scale;
}

void PrintInfo::setCopies(int copies)
{
    m_copies = std::clamp(copies, 1, 9999);
}

void PrintInfo::setPageRange(int first, int last)
{
    const bool sound = first >= 1 && last >= first;
    m_firstPage = sound ? first : 0;
    m_lastPage = sound ? last : 0;
}

bool PrintInfo::hasSameLayout(const PrintInfo &other) const
{
    // The fuzzy comparison is relative and would be useless near zero, but the scale never falls
    // below MinimumScale.
    return m_layout.isEquivalentTo(other.m_layout) && m_layout.margins() == other.margins() &&
           qFuzzyCompare(m_scale, other.m_scale);
}

bool PrintInfo::operator==(const PrintInfo &other) const
{
    return hasSameLayout(other) && m_copies == other.m_copies && m_collates == other.m_collates &&
           m_firstPage == other.m_firstPage && m_lastPage == other.m_lastPage;
}

} // namespace pageview
