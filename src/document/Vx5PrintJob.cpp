/*
 * Prints a document's page view, whole text or selection through a strip of pages. start() borrows
 * the page view's strip or has layOutOffScreen() build one; a text longer than LongTextLength is
 * laid out in slices while the pre-print sheet counts pages. openPanel() then makes the printer
 * and either prints directly or shows the dialog, whose answer goes to panelEnded(), where a
 * different paper causes a new layout. printPages() reads the options as they stand at that
 * moment. The job ends in finish(), which emits finished() at most once.
 */
#include "document/Vx5PrintJob.h"

#include "document/Vx5Document.h"
#include "document/Vx5PrePrintSheet.h"
#include "document/Vx5PrintAccessoryView.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/PageStrip.h"
#include "pageview/StripPrinter.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/PageFlow.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using platform::localized;
using platform::Range;

namespace {

// Characters laid out per turn of the event loop while the pre-print sheet counts pages.
constexpr qsizetype kSliceLength = 20000;

platform::UserDefaults &printDefaults()
{
    return platform::UserDefaults::standard();
}

// While this is empty the dialog is opened for the user; a responder set here answers in its
// place, for every job.
Vx5PrintJob::PanelResponder &panelResponder()
{
    static Vx5PrintJob::PanelResponder responder;
    return responder;
}

// Runs only for jobs without a panel, before the check for a target, so it can still name the
// printer or the output file.
Vx5PrintJob::PrinterSetup &directPrinterSetup()
{
    static Vx5PrintJob::PrinterSetup setup;
    return setup;
}

// The smallest scale lines may shrink to; 0 is no limit. Anything but a number from 0 up acts
// as the factory 1.0 (a negative limit would give a negative scale).
double autoScaleLimit()
{
    bool isNumber = false;
    const double limit =
        printDefaults().object(settingskey::printAutoScaleLimit).toDouble(&isNumber);
    // Text such as "nan" or "inf" also converts to a double, hence the separate test for a finite
    // value.
    return isNumber && std::isfinite(limit) && limit >= 0 ? limit : 1.0;
}

// How much wider than the paper's line the window's lines may stay, shrinking on paper.
qreal fitRatioFor(qreal windowLineWidth, qreal paperLineWidth)
{
    if (paperLineWidth <= 0)
        return 1.0;
    // With window lines of 900 and paper lines of 450 the ratio is 2. A limit of 0.8 caps it at 1
    // / 0.8 = 1.25, a limit of 1.0 allows no shrinking, and 0 leaves it at 2. Lines narrower than
    // the paper are never enlarged, as the ratio starts at 1.
    qreal ratio = std::max<qreal>(1.0, windowLineWidth / paperLineWidth);
    const double limit = autoScaleLimit();
    if (limit > 0)
        ratio = std::min<qreal>(ratio, 1.0 / limit);
    return ratio;
}

// The width the window breaks lines at, padding left out; the widest line when it does not wrap.
qreal windowLineWidth(platform::LayoutManager *layout)
{
    const platform::TextContainer *container = layout->textContainer();
    if (container && container->wraps())
        return container->wrapWidth();
    return layout->usedRectForTextContainer().width();
}

// Carries over the settings that decide how the text looks and how much room it takes, so the
// paper resembles the window.
void copyLook(const Vx5LayoutManager &from, Vx5LayoutManager &to)
{
    to.setFont(from.font());
    to.setTextColor(from.textColor());
    to.setTabStopDistance(from.tabStopDistance());
    to.setExtraLineSpacing(from.extraLineSpacing());
    to.setDefaultParagraphStyle(from.defaultParagraphStyle());
    to.setShowsControlCharacters(from.showsControlCharacters());
    to.setInvisibles(from.invisiblesMask());
    to.setInvisibleColor(from.invisiblesColor());
    to.setHyphenationFactor(from.hyphenationFactor());
    // Layout has to proceed from the start without gaps: layOutSlice() takes the first unlaid
    // character as the end of the finished part.
    to.setAllowsNonContiguousLayout(false);
    to.setBackgroundLayoutEnabled(false);
}

} // namespace

void Vx5PrintJob::setPanelResponder(PanelResponder responder)
{
    panelResponder() = std::move(responder);
}

void Vx5PrintJob::setDirectPrinterSetup(PrinterSetup setup)
{
    directPrinterSetup() = std::move(setup);
}

// The document is the parent, so the job does not outlive it. Print information and selection are
// taken now; a selection made later does not alter what is printed.
Vx5PrintJob::Vx5PrintJob(Vx5Document *document, Source source, bool showPanel)
    : QObject(document), m_document(document), m_source(source), m_showPanel(showPanel),
      m_info(document->printInfo())
{
    if (source == Source::Selection)
        m_selection = document->selectedRange();
}

Vx5PrintJob::~Vx5PrintJob()
{
    if (m_sheet)
        m_sheet->deleteLater();
    // A layout manager of its own means that the strip is the job's too. Without one, the strip
    // was borrowed from the page view and must not be deleted.
    if (m_layoutManager) {
        delete std::exchange(m_strip, nullptr);
        // The storage may be the document's own and live on, so it has to let go of the manager
        // before the manager is deleted.
        if (platform::TextStorage *storage = m_layoutManager->textStorage())
            storage->removeLayoutManager(m_layoutManager);
        delete m_layoutManager;
    }
}

int Vx5PrintJob::pageCount() const
{
    return m_strip ? m_strip->numberOfPages() : 0;
}

// A job that prints the page view has no manager of its own and uses that of the first text view.
// The result is null when the document or that view is gone.
platform::LayoutManager *Vx5PrintJob::layoutManager() const
{
    if (m_layoutManager)
        return m_layoutManager;
    Vx5TextView *view = m_document ? m_document->splitView()->firstTextView() : nullptr;
    return view ? view->layoutManager() : nullptr;
}

void Vx5PrintJob::start()
{
    if (m_source == Source::PageView) {
        m_strip = m_document->pageStrip();
        // The page view's strip is used as it is, without fitting lines to the paper, so the
        // user's scale applies undivided.
        m_sheetScale = m_info.scalingFactor();
        openPanel();
        return;
    }
    layOutOffScreen(m_info);
    const qsizetype length = m_layoutManager->textStorage()->length();
    if (length <= LongTextLength) {
        m_strip->numberOfPages();
        openPanel();
        return;
    }
    Vx5SheetController *controller = m_document->loadSheetController();
    if (!controller) {
        finish(false);
        return;
    }
    m_sheet = new Vx5PrePrintSheet(m_document->windowWidget());
    connect(m_sheet, &Vx5PrePrintSheet::cancelClicked, this, &Vx5PrintJob::cancel);
    m_paginating = true;
    m_sliceTimer = new QTimer(this);
    // An interval of 0 fires once per turn of the event loop, which leaves room between slices for
    // painting the sheet and for a click on Cancel.
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &Vx5PrintJob::layOutSlice);
    m_sliceTimer->start();
    m_sheet->setDonePage(0);
    controller->beginSheet(m_sheet);
}

// Builds container, layout manager and strip for the given paper. It can run a second time, when
// the dialog returns another paper, and then replaces what the first run made.
void Vx5PrintJob::layOutOffScreen(const pageview::PrintInfo &info)
{
    Vx5TextView *view = m_document->splitView()->firstTextView();
    auto *windowLayout = static_cast<Vx5LayoutManager *>(view->layoutManager());
    Vx5TextStorage *documentStorage = m_document->textStorage();
    platform::TextStorage *storage = documentStorage;
    Range colored{0, documentStorage->length()};
    if (m_source == Source::Selection) {
        // The selected text is copied once and kept, so a second layout prints the same characters
        // even if the document has changed in between.
        if (!m_storage) {
            m_storage = std::make_unique<Vx5TextStorage>();
            m_storage->setWrappingMode(documentStorage->wrappingMode());
            m_storage->replaceCharacters(
                Range{0, 0}, documentStorage->attributedString().substring(m_selection));
        }
        storage = m_storage.get();
        colored = m_selection;
    }
    if (m_layoutManager) {
        // The strip goes first because it works on the layout manager; the old container is
        // released further down, once no manager uses it.
        delete std::exchange(m_strip, nullptr);
        m_layoutManager->textStorage()->removeLayoutManager(m_layoutManager);
        delete std::exchange(m_layoutManager, nullptr);
    }
    m_container = std::make_unique<platform::TextContainer>();
    m_container->setWidthTracksTextView(false);
    m_container->setLineFragmentPadding(view->textContainer()->lineFragmentPadding());
    m_layoutManager = new Vx5LayoutManager();
    copyLook(*windowLayout, *m_layoutManager);
    m_layoutManager->setPrintInvisibles(printDefaults().boolForKey(settingskey::printInvisibles));
    m_layoutManager->setTextContainer(m_container.get());
    // Vertical text prints in columns from right to left, as its page view shows it.
    const bool vertical = m_document->verticalLayoutFlag();
    m_layoutManager->setVerticalLayout(vertical);

    const qreal lineWidth = windowLineWidth(windowLayout);
    m_fitRatio = fitRatioFor(lineWidth, info.virtualWidth(vertical));
    // The strip's sheet is made for the fit ratio, and the drawing scale is divided by it to
    // match: scale 1.0 with ratio 1.25 draws at 0.8.
    m_sheetScale = info.scalingFactor() / m_fitRatio;
    m_strip =
        new pageview::PageStrip(m_layoutManager, info.sheetSize(m_fitRatio),
                                info.sheetMargins(m_fitRatio), m_container->lineFragmentPadding());
    m_strip->setVertical(vertical);
    m_document->configurePageStrip(m_strip, m_layoutManager);
    const bool wrapsToPaper = printDefaults().boolForKey(settingskey::printWrapsLines);
    // Lines break at the paper's line length, or at the window's own container width when wrapping
    // to paper is off.
    m_container->setWidth(wrapsToPaper ? m_strip->lineLength() : view->textContainer()->width());
    storage->addLayoutManager(m_layoutManager);

    // Syntax colours are temporary attributes of the window's layout manager and not part of the
    // text, so the new manager has to be given them separately.
    const bool colors = !m_document->syntaxColoringName().isEmpty() &&
                        printDefaults().boolForKey(settingskey::printSyntaxColoring) &&
                        (m_source == Source::Selection || !m_document->isRichText());
    if (colors) {
        // The two ranges cover the same characters: for a selection of 50 characters from 100,
        // colours of 100 to 149 in the document go to 0 to 49 in the copy.
        m_layoutManager->setTemporaryAttributeRuns(
            Range{0, storage->length()}, windowLayout->temporaryAttributes().slice(colored));
    }
}

void Vx5PrintJob::layOutSlice()
{
    const qsizetype laid = m_layoutManager->firstUnlaidCharacterIndex();
    const qsizetype length = m_layoutManager->textStorage()->length();
    // A text of 50000 characters takes about three turns, asking for 20000, 40000 and then 50000.
    // The minimum keeps the last request within the text.
    m_layoutManager->ensureLayoutUpToCharacterIndex(std::min(length, laid + kSliceLength));
    const qsizetype reached = m_layoutManager->firstUnlaidCharacterIndex();
    // With nothing laid out yet there is no last line to measure, and reached - 1 would lie before
    // the text.
    if (reached > 0) {
        const qreal bottom = m_layoutManager->lineFragmentRectForGlyphAtIndex(reached - 1).bottom();
        const qreal pageHeight = m_strip->flow()->pageTextHeight();
        // A page that has been begun counts as a page: a bottom of 1500 on pages 700 high gives
        // 2.14, shown as 3.
        if (m_sheet && pageHeight > 0)
            m_sheet->setDonePage(int(std::ceil(bottom / pageHeight)));
    }
    // Either sign is enough to stop: the manager reports completion, or the last character has
    // been reached.
    if (!m_layoutManager->isLayoutComplete() && reached < length)
        return;
    m_sliceTimer->stop();
    // The print starts from the next turn; a cancel before then drops it.
    QTimer::singleShot(0, this, &Vx5PrintJob::paginationDone);
}

void Vx5PrintJob::paginationDone()
{
    if (m_finished)
        return;
    m_paginating = false;
    if (m_sheet) {
        // The strip's real count replaces the estimate of layOutSlice(). Closing through done()
        // bypasses reject(), so the sheet does not signal a cancel.
        m_sheet->setDonePage(m_strip->numberOfPages());
        m_sheet->done(0);
    }
    openPanel();
}

void Vx5PrintJob::cancel()
{
    m_paginating = false;
    finish(false);
}

std::unique_ptr<QPrinter> Vx5PrintJob::makePrinter() const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The strip draws whole sheets, margins included.
    printer->setFullPage(true);
    // Zero margins go with the full-page setting; the document's margins are already part of the
    // strip's sheets.
    printer->setPageLayout(
        QPageLayout(m_info.pageSize(), m_info.orientation(), QMarginsF(), QPageLayout::Point));
    printer->setDocName(m_document->displayName());
    printer->setCopyCount(m_info.copies());
    printer->setCollateCopies(m_info.collates());
    // A first page of 0 stands for no range, and the printer then keeps its own setting.
    if (m_info.firstPage() > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(m_info.firstPage(), m_info.lastPage());
    }
    return printer;
}

void Vx5PrintJob::openPanel()
{
    m_printer = makePrinter();
    if (!m_showPanel) {
        if (directPrinterSetup())
            directPrinterSetup()(m_printer.get());
        // Without a dialog nobody can choose a target, so a printer with neither file nor name
        // ends the job with an alert before any page is drawn.
        if (m_printer->outputFileName().isEmpty() && m_printer->printerName().isEmpty()) {
            reportFailure(localized("No printer is set up."));
            finish(false);
            return;
        }
        printPages();
        return;
    }
    auto *dialog = new QPrintDialog(m_printer.get(), m_document->windowWidget());
    m_dialog = dialog;
    dialog->setWindowModality(Qt::WindowModal);
    // setOptionTabs() passes ownership of the view to the dialog, so it needs no parent and no
    // delete here.
    dialog->setOptionTabs({new Vx5PrintAccessoryView});
    // The maximum is held at 1 or more so that the range stays valid when there are no pages.
    dialog->setMinMax(1, std::max(1, pageCount()));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog->setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    if (panelResponder()) {
        const bool accepted = panelResponder()(dialog, m_printer.get());
        dialog->deleteLater();
        panelEnded(accepted);
        return;
    }
    // open() returns at once and the job continues from this signal. With the job as context, the
    // connection ends if the job is destroyed first.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        dialog->deleteLater();
        panelEnded(result == QDialog::Accepted);
    });
    dialog->open();
}

// Compares sheet sizes and not names, so the same paper under another name causes no new layout.
// Margins are left out of the comparison.
bool Vx5PrintJob::paperDiffers() const
{
    const QPageLayout chosen = m_printer->pageLayout();
    return !chosen.pageSize().isEquivalentTo(m_info.pageSize()) ||
           chosen.orientation() != m_info.orientation();
}

void Vx5PrintJob::panelEnded(bool accepted)
{
    if (!accepted || !m_document) {
        finish(false);
        return;
    }
    if (paperDiffers()) {
        // The paper chosen in the dialog is this print's only: the pages are laid out for it.
        const QPageLayout chosen = m_printer->pageLayout();
        pageview::PrintInfo info = m_info;
        info.setPageSize(chosen.pageSize(), chosen.orientation());
        // The page view's strip is laid out for the document's paper, so the job switches to a
        // strip of its own. It has no layout manager yet, so layOutOffScreen() does not delete the
        // borrowed strip.
        if (m_source == Source::PageView)
            m_source = Source::WholeText;
        layOutOffScreen(info);
        m_info = info;
        m_strip->numberOfPages();
        // The dialog may have left margins in the page layout; they are cleared again because the
        // strip draws from the paper's edge.
        m_printer->setFullPage(true);
        m_printer->setPageMargins(QMarginsF(), QPageLayout::Point);
    }
    printPages();
}

// Applies the current options to the layout, prints, and puts the layout back. The restoring
// matters because for a page view this is the window's own layout manager, whose colours and
// invisible marks would otherwise change on screen.
void Vx5PrintJob::printPages()
{
    const qint64 colorMode = printDefaults().integerForKey(settingskey::printColorMode);
    pageview::PageStrip::PaperOptions options;
    options.fillsPaper = colorMode == 0;
    options.header = printDefaults().boolForKey(settingskey::printHeader);
    options.footer = printDefaults().boolForKey(settingskey::printFooter);
    auto *layout = static_cast<Vx5LayoutManager *>(layoutManager());
    // The options as they stand now: the dialog's tab may have changed them.
    m_document->configurePageStrip(m_strip, layout);
    m_strip->setPaperOptions(options);
    const bool printInvisibles = printDefaults().boolForKey(settingskey::printInvisibles);
    const bool wasPrintingInvisibles = layout->printInvisibles();
    layout->setPrintInvisibles(printInvisibles);
    // Colours go to paper only when the print asks for them (the colouring also reaches the
    // off-screen layout manager, as every one over the document's storage).
    const bool hideColors = !printDefaults().boolForKey(settingskey::printSyntaxColoring);
    const platform::AttributeRuns colors = layout->temporaryAttributes();
    const Range whole{0, layout->textStorage()->length()};
    if (hideColors)
        layout->setTemporaryAttributes(whole, {});

    int first = 1, last = pageCount();
    // Without a range all pages are printed. The end is raised to at least the start: from 3 to 0
    // prints page 3.
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        first = m_printer->fromPage();
        last = std::max(first, m_printer->toPage());
    }
    QString error;
    const bool printed = pageview::StripPrinter::print(*m_strip, layout, m_printer.get(),
                                                       m_sheetScale, first, last, &error);
    // Put back whether or not printing succeeded, and before the alert or the finished() signal
    // can reach other code.
    if (hideColors)
        layout->setTemporaryAttributeRuns(whole, colors);
    layout->setPrintInvisibles(wasPrintingInvisibles);
    if (!printed)
        reportFailure(error);
    finish(printed);
}

void Vx5PrintJob::reportFailure(const QString &reason)
{
    if (!m_document)
        return;
    // The alert names the output file if there is one, otherwise the printer; with neither, the
    // reason stands alone.
    const QString target = m_printer && !m_printer->outputFileName().isEmpty()
                               ? m_printer->outputFileName()
                               : (m_printer ? m_printer->printerName() : QString());
    platform::AlertSpec spec;
    spec.title =
        localized("The document “%1” could not be printed.").arg(m_document->displayName());
    spec.message = target.isEmpty() ? reason : QStringLiteral("%1\n%2").arg(target, reason);
    spec.buttons = {localized("OK")};
    spec.window = m_document->windowWidget();
    platform::Alert::beginSheet(spec, nullptr);
}

void Vx5PrintJob::finish(bool printed)
{
    // A second call changes nothing, so a later cancel cannot report another result.
    if (m_finished)
        return;
    m_finished = true;
    if (m_sliceTimer)
        m_sliceTimer->stop();
    // Covers ends that did not come through paginationDone(), which closes the sheet itself.
    // done() emits no cancelClicked(), so this does not lead back into cancel().
    if (m_sheet && m_sheet->isVisible())
        m_sheet->done(1);
    emit finished(printed);
}
