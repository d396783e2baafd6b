// The application's shared print settings: the paper of the default printer (A4 or Letter by
// the locale when there is none) and the page margins of new documents. Asking a printer can
// take a while, so the first question in the process shows a wait panel.
#pragma once

#include <QLocale>
#include <QMarginsF>
#include <QSizeF>

#include <functional>
#include <memory>

class QPrinterInfo;

// Set at launch; cleared by the first question that shows the wait panel.
extern bool gShowWaitMessageForPrintInfo;

class Vx5SharedPrintInfo
{
public:
    static Vx5SharedPrintInfo &shared();
    // Shows a wait panel while the returned handle lives; the application installs it.
    using WaitPanel = std::function<std::shared_ptr<void>(const QString &, const QString &)>;
    static void setWaitPanel(WaitPanel panel);

    // Points. Shows the wait panel on the first call in the process.
    QSizeF paperSize();
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins) { m_margins = margins; }
    // The paper less the margins.
    QSizeF printableArea();

    // The default printer's page size, else A4, or Letter where the locale measures in inches.
    static QSizeF defaultPaperSize(const QPrinterInfo &printer, const QLocale &locale);

private:
    Vx5SharedPrintInfo() = default;

    QSizeF m_paperSize;
    QMarginsF m_margins{72, 90, 72, 90};
};
