/*
 * Answers how large the default paper is, in points, and keeps the answer with the margins in one
 * object for the whole process. The first paperSize() call asks the printer while the wait panel's
 * handle is held, and later calls return the kept size. A panel has to be installed before that
 * call, since the flag is cleared even when there is none to show.
 */
#include "pageview/Vx5SharedPrintInfo.h"

#include "platform/Localization.h"

#include <QPageSize>
#include <QPrinterInfo>

bool gShowWaitMessageForPrintInfo = true;

namespace {
Vx5SharedPrintInfo::WaitPanel &waitPanel()
{
    static Vx5SharedPrintInfo::WaitPanel panel;
    return panel;
}
} // namespace

void Vx5SharedPrintInfo::setWaitPanel(WaitPanel panel)
{
    waitPanel() = std::move(panel);
}

Vx5SharedPrintInfo &Vx5SharedPrintInfo::shared()
{
    static Vx5SharedPrintInfo info;
    return info;
}

QSizeF Vx5SharedPrintInfo::paperSize()
{
    // A default QSizeF is invalid, which marks the size as not asked yet; a later change of
    // default printer is not noticed.
    if (m_paperSize.isValid())
        return m_paperSize;
    // Declared outside the block so that the panel's handle lives until the printer has answered.
    std::shared_ptr<void> wait;
    if (gShowWaitMessageForPrintInfo) {
        gShowWaitMessageForPrintInfo = false;
        if (waitPanel())
            wait = waitPanel()(
                platform::localized("Wait for a while"),
                platform::localized("Getting the print information from the printer..."));
    }
    m_paperSize = defaultPaperSize(QPrinterInfo::defaultPrinter(), QLocale::system());
    return m_paperSize;
}

QSizeF Vx5SharedPrintInfo::printableArea()
{
    // May itself ask the printer. A4, 595 x 842, less the initial margins gives 451 x 662.
    const QSizeF paper = paperSize();
    return QSizeF(paper.width() - m_margins.left() - m_margins.right(),
                  paper.height() - m_margins.top() - m_margins.bottom());
}

QSizeF Vx5SharedPrintInfo::defaultPaperSize(const QPrinterInfo &printer, const QLocale &locale)
{
    if (!printer.isNull()) {
        const QPageSize size = printer.defaultPageSize();
        if (size.isValid())
            return size.size(QPageSize::Point);
    }
    const bool inches = locale.measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(inches ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
}
