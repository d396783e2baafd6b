// The document's print information, page setup and the print commands (the print itself is
// a Vx5PrintJob).
#include "document/Vx5Document.h"

#include "document/Vx5PageSetupSheet.h"
#include "document/Vx5PrintJob.h"
#include "document/Vx5SheetController.h"
#include "pageview/PageStrip.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <cmath>

namespace {

// Least width and height for the paper itself and for what the margins leave. A sheet 100 wide
// with side margins of 45 each leaves 10 and is refused.
constexpr qreal kSmallestPrintArea = 20;

// Presence is tested before the value is read. NaN, infinite and negative lengths fail, while zero
// passes as a valid margin.
bool isSoundLength(const std::optional<double> &value)
{
    return value && std::isfinite(*value) && *value >= 0;
}

bool isSoundPaper(const std::optional<QSizeF> &paper)
{
    return paper && std::isfinite(paper->width()) && std::isfinite(paper->height()) &&
           paper->width() >= kSmallestPrintArea && paper->height() >= kSmallestPrintArea &&
           pageview::PrintInfo::fitsLargestSheet(*paper);
}

// Large margins can make the difference negative, which fails the same comparison.
bool leavesRoom(QSizeF paper, QMarginsF margins)
{
    return paper.width() - margins.left() - margins.right() >= kSmallestPrintArea &&
           paper.height() - margins.top() - margins.bottom() >= kSmallestPrintArea;
}

} // namespace

// Built on first use and kept in m_printInfo. While that holds a value, neither the carried
// attributes nor the shared print information is looked at again.
const pageview::PrintInfo &Vx5Document::printInfo() const
{
    if (m_printInfo)
        return *m_printInfo;
    const DocumentAttributeRecord &r = m_carriedDocumentAttributes;
    const QSizeF paper =
        isSoundPaper(r.paperSize) ? *r.paperSize : Vx5SharedPrintInfo::shared().paperSize();
    // The carried margins are taken all four or not at all: one bad value leaves the shared ones
    // in force.
    QMarginsF margins = Vx5SharedPrintInfo::shared().margins();
    if (isSoundLength(r.leftMargin) && isSoundLength(r.rightMargin) && isSoundLength(r.topMargin) &&
        isSoundLength(r.bottomMargin)) {
        // QMarginsF takes left, top, right, bottom, not the order of the checks above.
        const QMarginsF carried(*r.leftMargin, *r.topMargin, *r.rightMargin, *r.bottomMargin);
        if (leavesRoom(paper, carried))
            margins = carried;
    }
    // Shared margins may be too wide for a small carried sheet: 36 on both sides of a paper 50
    // wide would leave -22, so the margins drop to zero.
    if (!leavesRoom(paper, margins))
        margins = QMarginsF();
    m_printInfo.emplace(paper, margins, m_settings.printScaleFactor);
    return *m_printInfo;
}

void Vx5Document::setPrintInfo(const pageview::PrintInfo &info)
{
    if (info == printInfo())
        return;
    // Copies and pages are the next print's; only paper, margins and scale go into the file.
    m_printInfoChosen = m_printInfoChosen || !info.hasSameLayout(printInfo());
    // Replaced only after the comparison above, which needs the previous layout. Once set,
    // m_printInfoChosen stays set here.
    m_printInfo = info;
    m_settings.printScaleFactor = float(info.scalingFactor());
    printInfoUpdated();
}

void Vx5Document::printInfoUpdated()
{
    const pageview::PrintInfo &info = printInfo();
    m_settings.printScaleFactor = float(info.scalingFactor());
    // With a page view the strip must get the new paper first, because the width passed to the
    // split view is read from it.
    if (m_pageStrip && m_splitView) {
        m_pageStrip->setPaper(info.sheetSize(), info.sheetMargins());
        m_splitView->setPagePlacement(m_pageStrip, m_pageStrip->documentSizeInPage().width());
        if (docWidthSyncFlag() == 2)
            m_settings.docWidth = paperVirtualWidth();
    } else if (docWidthSyncFlag() == 2) {
        // Without a page view the text has to be laid out anew, so the width goes through
        // changeDocumentWidth instead of straight into the settings.
        changeDocumentWidth(paperVirtualWidth(), 2);
    }
}

void Vx5Document::runPageLayout(QAction *)
{
    Vx5SheetController *controller = loadSheetController();
    QWidget *window = windowWidget();
    if (!controller || !window || hasSheet())
        return;
    // Asking for the printer's paper shows the wait panel the first time in the process.
    Vx5SharedPrintInfo::shared().paperSize();
    auto *sheet = new Vx5PageSetupSheet(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setupWithPrintInfo(printInfo());
    // With the document as context object, Qt drops the connection if the document goes before the
    // sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet](int result) {
        if (result == QDialog::Accepted)
            setPrintInfo(sheet->printInfo());
    });
    controller->beginSheet(sheet);
}

Vx5PrintJob *Vx5Document::printJob() const
{
    return qobject_cast<Vx5PrintJob *>(m_printJob.data());
}

void Vx5Document::printSelection(QAction *)
{
    if (selectedRange().length <= 0)
        return;
    startPrintJob(int(Vx5PrintJob::Source::Selection), true);
}

void Vx5Document::printShowingPrintPanel(bool show)
{
    // The page view prints its own pages, so the source depends on whether a strip exists now.
    const auto source =
        m_pageStrip ? Vx5PrintJob::Source::PageView : Vx5PrintJob::Source::WholeText;
    startPrintJob(int(source), show);
}

void Vx5Document::startPrintJob(int source, bool show)
{
    // One job at a time: m_printJob stays set until the job reports that it has finished.
    if (m_printJob || !m_splitView || hasSheet()) {
        platform::Alert::beep();
        return;
    }
    auto *job = new Vx5PrintJob(this, Vx5PrintJob::Source(source), show);
    m_printJob = job;
    connect(job, &Vx5PrintJob::finished, this, [this, job] {
        // Only the job still on record clears the field.
        if (m_printJob == job)
            m_printJob = nullptr;
        // Deletion waits for the event loop, since the job is still sending its signal here.
        job->deleteLater();
    });
    // Started last, so that a job finishing inside start() already finds the field set and the
    // slot connected.
    job->start();
}
