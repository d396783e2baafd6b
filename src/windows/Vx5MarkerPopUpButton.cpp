/*
 * Fills the toolbar menu with marker colours through the helper of Vx5ColorPopUpButton and passes
 * the chosen one to the current document. An entry's tag is its offset from the first marker
 * colour's menu tag, so tag 2 asks the editor services for firstMarkerColor + 2.
 */
#include "windows/Vx5MarkerPopUpButton.h"

#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "windows/Vx5ColorPopUpButton.h"
#include "windows/Vx6ToolbarImages.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>

namespace {
} // namespace

Vx5MarkerPopUpButton::Vx5MarkerPopUpButton(Vx6WindowController *windowController, QWidget *parent)
    : Vx6ToolbarPopupButton(parent), m_windowController(windowController)
{
    setIcon(Vx6ToolbarImages::image(QStringLiteral("MarkerMenuImage")));
    setupMenuItems();
}

QColor Vx5MarkerPopUpButton::nthColor(int index)
{
    return editorServices().menuColorForTag(menutag::format::firstMarkerColor + index);
}

QString Vx5MarkerPopUpButton::nthColorName(int index)
{
    return editorServices().menuColorNameForTag(menutag::format::firstMarkerColor + index);
}

void Vx5MarkerPopUpButton::setupMenuItems()
{
    // Emptied first, so calling this again does not double the entries.
    popupMenu()->clear();
    Vx5ColorPopUpButton::addColorEntries(this, kColorCount, nthColor, nthColorName,
                                         [this](QAction *entry) { colorMenuSelected(entry); });
}

void Vx5MarkerPopUpButton::colorMenuSelected(QAction *entry)
{
    Vx5Document *document = m_windowController ? m_windowController->currentDocument() : nullptr;
    if (!document || !entry)
        return;
    const int tag = tagOf(entry);
    // kClearTag passes a default QColor, which is invalid, in place of a colour.
    document->changeMarkerColorFromToolbar(tag == kClearTag ? QColor() : nthColor(tag));
}
