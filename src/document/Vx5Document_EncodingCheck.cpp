/*
 * Offers the encoding compatibility check when its hook is installed, either through a sheet on
 * the document's window or directly for one encoding.
 */
#include "document/Vx5Document.h"

#include "document/Vx5DocumentHooks.h"
#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5SheetController.h"

bool Vx5Document::canCheckEncodingCompatibility() const
{
    return bool(Vx5DocumentHooks::shared().checkEncodingCompatibility);
}

void Vx5Document::showEncodingCompatibilitySheet(QAction *)
{
    if (!canCheckEncodingCompatibility())
        return; // its menu item and button are disabled
    Vx5SheetController *controller = loadSheetController();
    if (!controller)
        return;
    Vx5EncodingCompatibilityPanel *sheet = controller->encodingCompatiCheckSheet();
    // The sheet must know its document before it can show that document's states.
    sheet->setDocument(this);
    sheet->dispCurrentStates();
    controller->beginSheet(sheet);
}

void Vx5Document::checkEncodingCompatibilityFor(platform::StringEncoding encoding)
{
    // Without the hook the request is dropped silently.
    if (const auto &check = Vx5DocumentHooks::shared().checkEncodingCompatibility)
        check(this, encoding);
}
