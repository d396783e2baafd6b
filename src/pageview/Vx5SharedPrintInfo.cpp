#include "pageview/Vx5SharedPrintInfo.h"

#include "app/Vx5WaitMessage.h"
#include "platform/Localization.h"

#include <QPageSize>
#include <QPrinterInfo>

bool gShowWaitMessageForPrintInfo = true;

Vx5SharedPrintInfo &Vx5SharedPrintInfo::shared()
{
    static Vx5SharedPrintInfo info;
    return info;
}

QSizeF Vx5SharedPrintInfo::paperSize()
{
    if (m_paperSize.isValid())
        return m_paperSize;
    std::unique_ptr<Vx5WaitMessage> wait;
    if (gShowWaitMessageForPrintInfo) {
        gShowWaitMessageForPrintInfo = false;
        wait = std::make_unique<Vx5WaitMessage>(
            platform::localized("Wait for a while"),
            platform::localized("Getting the print information from the printer..."));
    }
    m_paperSize = defaultPaperSize(QPrinterInfo::defaultPrinter(), QLocale::system());
    return m_paperSize;
}

QSizeF Vx5SharedPrintInfo::printableArea()
{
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
