// Window view and page view: the same editing view shows the text as one column or on pages.
#include "document/Vx5Document.h"

#include "names/Vx5SettingsKeys.h"
#include "pageview/PageLineTables.h"
#include "pageview/PageStrip.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Alert.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>

#include <cmath>

using platform::Range;

namespace {

pageview::PageStrip::Band bandOf(const QVariant &archived)
{
    // An archive that cannot be read gives an empty band instead of an error.
    const auto text = platform::ArchivedParagraphText::unarchive(archived.toByteArray());
    if (!text)
        return {};
    using platform::TextAlignment;
    Qt::Alignment alignment = Qt::AlignLeft;
    switch (text->alignment) {
    case TextAlignment::Right:
        alignment = Qt::AlignRight;
        break;
    case TextAlignment::Center:
        alignment = Qt::AlignHCenter;
        break;
    case TextAlignment::Justified:
        alignment = Qt::AlignJustify;
        break;
    // Alignments without a case of their own keep the left alignment set above.
    default:
        break;
    }
    return {text->text, alignment};
}

// Collects a snapshot from the document and the user defaults. The strip does not see later
// changes by itself; updatePageNumbering() has to hand it a new one.
pageview::PageStrip::Numbering pageNumberingOf(const Vx5Document &document)
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    pageview::PageStrip::Numbering numbering;
    numbering.visible = document.lineNumberVisible();
    numbering.mode = document.lineNumberMode();
    numbering.color = document.numberColor();
    numbering.lineSpace = document.lineSpace();
    numbering.printMode = defaults.integerForKey(settingskey::printNumberMode);
    numbering.greyInColorMode2 = defaults.integerForKey(settingskey::printColorMode) == 2;
    return numbering;
}

} // namespace

QMarginsF Vx5Document::pageMargins() const
{
    return printInfo().margins();
}

void Vx5Document::WrapToPageOrWindow(QAction *)
{
    // Type 0 is the window view, so this command switches to whichever view is not shown.
    if (docWindowType() == 0)
        wrapToPage();
    else
        wrapToWindow();
}

void Vx5Document::wrapToPage()
{
    Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr;
    // An existing strip means the pages are already shown; a second one would replace the pointer
    // and leave the first behind.
    if (!view || m_pageStrip)
        return;
    // Remembered before the layout changes, so that finishViewSwitch() can select and show the
    // same text again.
    const Range selected = selectedRange();
    const pageview::PrintInfo &info = printInfo();
    m_pageStrip =
        new pageview::PageStrip(view->layoutManager(), info.sheetSize(), info.sheetMargins(),
                                view->textContainer()->lineFragmentPadding(), this);
    m_pageStrip->setVertical(verticalLayoutFlag());
    configurePageStrip(m_pageStrip, view->layoutManager());
    // Queued: the sheet opens after the double click that asked for it.
    m_pageStrip->setPageLayoutRequest([this] {
        QMetaObject::invokeMethod(
            this, [this] { showPageLayout(nullptr); }, Qt::QueuedConnection);
    });
    m_pageStrip->setNumberCycleRequest([this] { cyclePageNumbering(); });
    pageview::PageLineTables *tables = m_pageStrip->lineTables();
    // Passed as a function, so the current visibility is read at each call and need not be set
    // again when it changes.
    tables->setRebuildsWhenSettled([this] { return lineNumberVisible(); });
    connect(m_undoManager.get(), &platform::UndoManager::didUndo, tables,
            &pageview::PageLineTables::didUndoRedoChanged);
    connect(m_undoManager.get(), &platform::UndoManager::didRedo, tables,
            &pageview::PageLineTables::didUndoRedoChanged);
    updatePageNumbering();
    // Queued: pages are counted while painting, and the new size must not re-enter it.
    connect(
        m_pageStrip, &pageview::PageStrip::numberOfPagesChanged, view,
        [view] {
            view->updateGeometryModel();
            view->viewport()->update();
        },
        Qt::QueuedConnection);
    m_settings.docWindowType = 1;
    m_splitView->setPagePlacement(m_pageStrip, m_pageStrip->lineLength());
    finishViewSwitch(selected);
}

void Vx5Document::configurePageStrip(pageview::PageStrip *strip,
                                     platform::LayoutManager *layoutManager)
{
    // Header, footer, colors and font are handed over as they are now; setters such as
    // setHeaderString() must pass later changes on to the strip themselves.
    strip->setHeader(bandOf(m_settings.headerString));
    strip->setFooter(bandOf(m_settings.footerString));
    strip->setColors(numberColor(), backColor(), foreColor());
    strip->setBandFont(layoutManager->font());
    strip->setBlackBands(
        platform::UserDefaults::standard().integerForKey(settingskey::printColorMode) == 2);
    // Values are gathered when the strip asks for them, so a renamed document or a later time
    // shows without configuring the strip again. The function holds this document, which must
    // therefore exist whenever it is called.
    strip->setValuesProvider([this] {
        pageview::HeaderFooterValues v;
        v.displayName = displayName();
        v.path = fileName();
        v.userFullName = pageview::HeaderFooterText::currentUserFullName();
        v.now = QDateTime::currentDateTime();
        // Seconds since the epoch. An untitled document, or one with no date recorded, leaves the
        // field at its default.
        if (!isUntitled() && m_dateModified > 0)
            v.modified = QDateTime::fromSecsSinceEpoch(qint64(m_dateModified));
        const Vx5DocumentSettings &s = m_settings;
        v.author = s.author, v.company = s.company, v.copyright = s.copyright;
        v.title = s.title, v.subject = s.subject, v.keywords = s.keywords;
        v.comment = s.comment;
        return v;
    });
    strip->setNumbering(pageNumberingOf(*this));
    strip->setRuledPaper(ruledPaper());
}

void Vx5Document::wrapToWindow()
{
    if (!m_splitView || !m_pageStrip)
        return;
    const Range selected = selectedRange();
    // The split view lets go of the strip before it is deleted; in the other order it would be
    // left holding a dead pointer.
    m_splitView->setPagePlacement(nullptr, 0);
    // The member is already null when the destructor runs, so code reached from there finds no
    // strip.
    delete std::exchange(m_pageStrip, nullptr);
    m_settings.docWindowType = 0;
    // Line numbers and text width are the split view's business again once the strip is gone, so
    // both are set anew from the document.
    m_splitView->setNumberVisible(lineNumberVisible());
    m_splitView->changeDocumentWidth(docWidth(), docWidthSyncFlag());
    finishViewSwitch(selected);
}

void Vx5Document::updatePageNumbering()
{
    // Without a strip there is nothing to update, so callers need not ask which view is shown.
    if (!m_pageStrip)
        return;
    m_pageStrip->setNumbering(pageNumberingOf(*this));
    if (Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr)
        view->viewport()->update();
}

void Vx5Document::cyclePageNumbering()
{
    // The cycle is hidden, mode 0, mode 1, hidden. A mode other than 0 also leads to hidden, so
    // the cycle cannot get stuck there.
    if (!lineNumberVisible()) {
        setNumberVisible(true);
        setLineNumberMode(0);
    } else if (lineNumberMode() == 0) {
        setLineNumberMode(1);
    } else {
        setNumberVisible(false);
    }
}

void Vx5Document::finishViewSwitch(Range selected)
{
    // Shared end of both switches. It uses m_splitView unchecked, since wrapToPage() and
    // wrapToWindow() return early without one.
    updateToolbarControls();
    setEditable(m_settings.editable);
    Vx5TextView *view = m_splitView->firstTextView();
    // Selected before scrolling and focusing, so the user goes on typing at the place where the
    // switch was made.
    view->setSelectedRange(selected);
    view->scrollRangeToVisible(selected);
    view->setFocus();
}
