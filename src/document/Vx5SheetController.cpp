/*
 * Builds a document's sheets on demand and shows them on its window. Each accessor goes through
 * the sheet() template, which fills a guarded pointer on first use and returns the same sheet
 * afterwards, so a sheet keeps its state between showings. Three sheets are also given the
 * document itself. beginSheet() shows a sheet and then hands it to the responder, which all
 * controllers share.
 */
#include "document/Vx5SheetController.h"

#include "document/Vx5ColoringSheet.h"
#include "document/Vx5DocWidthSheet.h"
#include "document/Vx5Document.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5FixGrabledSheet.h"
#include "document/Vx5HanZenConvSheet.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5LineSpacingSheet.h"
#include "document/Vx5PageLayoutSheet.h"
#include "document/Vx5PrefixSheet.h"
#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5SortSheet.h"
#include "document/Vx5TabWidthSheet.h"
#include "document/Vx5TrimSettingsPanel.h"
#include "document/Vx5WrappedLineSheet.h"

namespace {
Vx5SheetController::Responder &sheetResponder()
{
    // Created on first use and empty until setResponder() fills it; an empty responder is skipped
    // in beginSheet().
    static Vx5SheetController::Responder responder;
    return responder;
}
} // namespace

Vx5SheetController::Vx5SheetController(Vx5Document *document) : m_document(document) {}

Vx5SheetController::~Vx5SheetController()
{
    // The sheets are children of the window, which may outlive the document.
    delete m_tabWidthSheet.data();
    // A sheet that was never built, or that went with its window, leaves a null pointer here, and
    // deleting null does nothing.
    delete m_docWidthSheet.data();
    delete m_lineSpacingSheet.data();
    delete m_wrappedLineIndentSheet.data();
    delete m_coloringSheet.data();
    delete m_goToLineSheet.data();
    delete m_encodingCompatiCheckSheet.data();
    delete m_sortSheet.data();
    delete m_trimSettingsSheet.data();
    delete m_prefixSheet.data();
    delete m_fixGrabledSheet.data();
    delete m_hanZenConvSheet.data();
    delete m_pageLayoutSheet.data();
    delete m_ruledPaperSheet.data();
}

void Vx5SheetController::setResponder(Responder responder)
{
    sheetResponder() = std::move(responder);
}

template <typename Sheet> Sheet *Vx5SheetController::sheet(QPointer<Sheet> &field)
{
    // The pointer is also null once the window has destroyed the sheet, so the next request builds
    // a new one on the document's current window.
    if (!field)
        field = new Sheet(m_document->windowWidget());
    return field;
}

Vx5TabWidthSheet *Vx5SheetController::tabWidthSheet()
{
    return sheet(m_tabWidthSheet);
}
Vx5DocWidthSheet *Vx5SheetController::docWidthSheet()
{
    return sheet(m_docWidthSheet);
}
Vx5LineSpacingSheet *Vx5SheetController::lineSpacingSheet()
{
    return sheet(m_lineSpacingSheet);
}
Vx5WrappedLineSheet *Vx5SheetController::wrappedLineIndentSheet()
{
    return sheet(m_wrappedLineIndentSheet);
}
Vx5ColoringSheet *Vx5SheetController::coloringSheet()
{
    return sheet(m_coloringSheet);
}
Vx5JumpSheet *Vx5SheetController::goToLineSheet()
{
    return sheet(m_goToLineSheet);
}

Vx5EncodingCompatibilityPanel *Vx5SheetController::encodingCompatiCheckSheet()
{
    return sheet(m_encodingCompatiCheckSheet);
}
Vx5SortSheet *Vx5SheetController::sortSheet()
{
    return sheet(m_sortSheet);
}
Vx5TrimSettingsPanel *Vx5SheetController::trimSettingsSheet()
{
    return sheet(m_trimSettingsSheet);
}
Vx5PrefixSheet *Vx5SheetController::prefixSheet()
{
    return sheet(m_prefixSheet);
}
Vx5FixGrabledSheet *Vx5SheetController::fixGrabledSheet()
{
    return sheet(m_fixGrabledSheet);
}

Vx5HanZenConvSheet *Vx5SheetController::hanZenConvSheet()
{
    Vx5HanZenConvSheet *conversion = sheet(m_hanZenConvSheet);
    // Handed over at every request, not just the first, unlike in pageLayoutSheet().
    conversion->setDocument(m_document);
    return conversion;
}

Vx5PageLayoutSheet *Vx5SheetController::pageLayoutSheet()
{
    // Must be read before sheet() fills the pointer. A sheet rebuilt after its window went counts
    // as new and gets the document again.
    const bool made = !m_pageLayoutSheet;
    Vx5PageLayoutSheet *layout = sheet(m_pageLayoutSheet);
    if (made)
        layout->setDocument(m_document);
    return layout;
}

Vx5RuledPaperSheet *Vx5SheetController::ruledPaperSheet()
{
    Vx5RuledPaperSheet *paper = sheet(m_ruledPaperSheet);
    paper->setDocument(m_document);
    return paper;
}

void Vx5SheetController::beginSheet(QDialog *sheet)
{
    sheet->setWindowModality(Qt::WindowModal);
    // open() returns at once instead of waiting for the sheet to end, so the responder below
    // receives a sheet that is already showing, and callers go on while it is up.
    sheet->open();
    if (sheetResponder())
        sheetResponder()(sheet);
}
