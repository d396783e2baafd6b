// The document's sheet commands: each takes its sheet from the document's sheet controller,
// prepares it for the document and shows it on the document window.
#include "document/Vx5Document.h"

#include "document/MenuItemTag.h"
#include "document/Vx5ColoringSheet.h"
#include "document/Vx5DocWidthSheet.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5LineSpacingSheet.h"
#include "document/Vx5PrefixSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TabWidthSheet.h"
#include "document/Vx5TrimSettingsPanel.h"
#include "document/Vx5WrappedLineSheet.h"

// Creates the sheet controller on first need and opens the document's sheets through it. Each
// command asks for the controller, brings its sheet up to date and only then begins it. Without a
// controller, the commands do nothing. The sheets belong to the controller, which lives as long as
// m_sheetController holds it.
Vx5SheetController *Vx5Document::loadSheetController()
{
    // A controller needs a window to be created, so a call made before there is one returns null
    // and a later call tries again. Once made, the same controller is returned each time.
    if (!m_sheetController && windowWidget())
        m_sheetController = std::make_unique<Vx5SheetController>(this);
    return m_sheetController.get();
}

void Vx5Document::showTabWidthSheet(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        // Setup comes before beginSheet so that the sheet opens with this document's values.
        controller->tabWidthSheet()->setupWithDocument(this);
        controller->beginSheet(controller->tabWidthSheet());
    }
}

void Vx5Document::showDocWidthSheet(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        controller->docWidthSheet()->setupWithDocument(this);
        controller->beginSheet(controller->docWidthSheet());
    }
}

// There is no platform spacing panel here: rich text uses the same sheet on the paragraphs of
// the selection.
void Vx5Document::changeLineSpacing(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        controller->lineSpacingSheet()->setupWithDocument(this);
        controller->beginSheet(controller->lineSpacingSheet());
    }
}

void Vx5Document::changeWrappedLineIndent(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        controller->wrappedLineIndentSheet()->setupWithDocument(this);
        controller->beginSheet(controller->wrappedLineIndentSheet());
    }
}

void Vx5Document::showColoringSheet(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        // The document goes in first, because dispCurrentStates takes no argument and has to work
        // from what the sheet already holds.
        controller->coloringSheet()->setDocument(this);
        controller->coloringSheet()->dispCurrentStates();
        controller->beginSheet(controller->coloringSheet());
    }
}

void Vx5Document::goToLine(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        controller->goToLineSheet()->setupWithDocument(this);
        controller->beginSheet(controller->goToLineSheet());
    }
}

void Vx5Document::showTrimSettings(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        Vx5TrimSettingsPanel *sheet = controller->trimSettingsSheet();
        sheet->setDocument(this);
        sheet->dispCurrentStates();
        controller->beginSheet(sheet);
    }
}

void Vx5Document::showPrefix(QAction *)
{
    if (Vx5SheetController *controller = loadSheetController()) {
        // Unlike the other sheets, this one is handed no document here; only its displayed states
        // are refreshed.
        controller->prefixSheet()->dispCurrentStates();
        controller->beginSheet(controller->prefixSheet());
    }
}
