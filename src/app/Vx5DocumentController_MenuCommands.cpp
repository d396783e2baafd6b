#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

void Vx5DocumentController::openDocument(QAction *)
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        QApplication::activeWindow(), platform::localizedString(QStringLiteral("Open")), Vx5Document::openSavePanelDirectory());
    if (paths.isEmpty())
        return;
    Vx5Document::setLastOpenSavePanelDirectory(QFileInfo(paths.first()).absolutePath());
    applicationOpenFiles(paths);
}

bool Vx5DocumentController::validateMenuItem(QAction *item) const
{
    return !item || validateMenuItemTag(item->data().toInt());
}
