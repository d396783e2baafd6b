#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kHelpDocument = QStringLiteral(":/help/VelloxXHelp.rtf");

QString tr(const char *text)
{
    return platform::localizedString(QString::fromUtf8(text));
}
} // namespace

void Vx5DocumentController::openDocument(QAction *)
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        QApplication::activeWindow(), tr("Open"), Vx5Document::openSavePanelDirectory());
    if (paths.isEmpty())
        return;
    Vx5Document::setLastOpenSavePanelDirectory(QFileInfo(paths.first()).absolutePath());
    applicationOpenFiles(paths);
}

void Vx5DocumentController::showHelp(QAction *)
{
    if (QFile::exists(kHelpDocument) &&
        Vx5Document::openDocumentWithPath(kHelpDocument, nullptr))
        return;
    platform::Alert::runModal({tr("Sorry, Help will be ready soon."),
                               tr("Please wait a little."), {tr("OK")}});
}

void Vx5DocumentController::orderFrontStandardAboutPanel(QAction *)
{
    const QString version = QCoreApplication::applicationVersion();
    platform::Alert::runModal({tr("About Vellox X"),
                               QStringLiteral("Vellox X %1").arg(version).trimmed(), {tr("OK")}});
}

bool Vx5DocumentController::validateMenuItem(QAction *item) const
{
    return !item || validateMenuItemTag(item->data().toInt());
}
