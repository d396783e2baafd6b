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

QString localized(const char *text)
{
    return platform::localizedString(QString::fromUtf8(text));
}
} // namespace

void Vx5DocumentController::showHelp(QAction *)
{
    if (QFile::exists(kHelpDocument) &&
        Vx5Document::openDocumentWithPath(kHelpDocument, nullptr))
        return;
    platform::Alert::runModal({localized("Sorry, Help will be ready soon."),
                               localized("Please wait a little."), {localized("OK")}});
}

void Vx5DocumentController::orderFrontStandardAboutPanel(QAction *)
{
    const QString version = QCoreApplication::applicationVersion();
    platform::Alert::runModal({localized("About Vellox X"),
                               QStringLiteral("Vellox X %1").arg(version).trimmed(), {localized("OK")}});
}

bool Vx5DocumentController::validateMenuItem(QAction *item) const
{
    return !item || validateMenuItemTag(item->data().toInt());
}
