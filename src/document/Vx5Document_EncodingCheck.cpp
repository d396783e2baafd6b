#include "document/Vx5Document.h"

#include "document/Vx5EncodingCompatibilityPanel.h"
#include "document/Vx5SheetController.h"

namespace {
Vx5Document::EncodingCompatibilityCheck &installedCheck()
{
    static Vx5Document::EncodingCompatibilityCheck check;
    return check;
}
} // namespace

void Vx5Document::setEncodingCompatibilityCheck(EncodingCompatibilityCheck check)
{
    installedCheck() = std::move(check);
}

void Vx5Document::showEncodingCompatibilitySheet(QAction *)
{
    Vx5SheetController *controller = loadSheetController();
    if (!controller)
        return;
    Vx5EncodingCompatibilityPanel *sheet = controller->encodingCompatiCheckSheet();
    sheet->setDocument(this);
    sheet->dispCurrentStates();
    controller->beginSheet(sheet);
}

void Vx5Document::checkEncodingCompatibilityFor(quint32 encoding)
{
    if (installedCheck())
        installedCheck()(this, encoding);
}
