// The documents a launch starts with (Vx5StartUpMode: 0 an untitled document, 1 the previous
// run's documents, anything else nothing) and the list of them written at every quit.
// Asking the desktop to start the editor again at login has no counterpart here and is left out.
#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/Vx5SupportFolder.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFile>

namespace {
qint64 startUpMode()
{
    return platform::UserDefaults::standard().integerForKey(settingskey::startUpMode);
}

// The paths of the saved documents of every document window, back-most window first, each in
// tab order; windows without a saved document are left out.
QVariantList openDocumentPathsByWindow()
{
    QVariantList windows;
    const QList<Vx6TabbedWindow *> frontToBack = Vx6TabbedWindow::orderedWindows();
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        QVariantList paths;
        for (Vx5Document *document : Vx5Document::documentsForWindow(*it)) {
            if (!document->fileName().isEmpty())
                paths.append(document->fileName());
        }
        if (!paths.isEmpty())
            windows.append(QVariant(paths));
    }
    return windows;
}

QStringList stringsOf(const QVariant &element)
{
    QStringList strings;
    if (element.typeId() != QMetaType::QVariantList)
        return strings;
    for (const QVariant &value : element.toList()) {
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            strings.append(value.toString());
    }
    return strings;
}
} // namespace

QString Vx5DocumentController::lastDocumentsConfigurationPath()
{
    return Vx5SupportFolder::pathFor(QStringLiteral("Vx6lastOpenFiles.plist"));
}

void Vx5DocumentController::saveLastDocumentsConfiguration()
{
    const QVariantList windows = startUpMode() == 1 ? openDocumentPathsByWindow() : QVariantList();
    if (windows.isEmpty()) {
        QFile::remove(lastDocumentsConfigurationPath());
        return;
    }
    // Replaced atomically: a failed write keeps the list that was there.
    QString error;
    if (!platform::PropertyList::writeFile(lastDocumentsConfigurationPath(), windows,
                                           platform::PropertyListFormat::Xml, &error))
        qWarning("Couldn't write the start-up documents: %s", qPrintable(error));
}

bool Vx5DocumentController::recoverLastDocumentsConfiguration()
{
    const QString path = lastDocumentsConfigurationPath();
    const platform::PropertyListReadResult read = platform::PropertyList::readFile(path);
    QFile::remove(path);
    if (!read || read.value->typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &element : read.value->toList()) {
        const QStringList paths = stringsOf(element);
        if (!paths.isEmpty())
            openFiles(paths, newWindowController());
    }
    return true;
}

bool Vx5DocumentController::applicationOpenUntitledFile()
{
    initPropertiesFromDefaults();
    if (countDocuments() > 0)
        return true;
    const qint64 mode = startUpMode();
    // In mode 1 a list whose files all failed to open also ends with an untitled document.
    if (mode == 1 && recoverLastDocumentsConfiguration() && countDocuments() > 0)
        return true;
    if (mode == 0 || mode == 1)
        return Vx5Document::openUntitled(true, newWindowController()) != nullptr;
    return true;
}

void Vx5DocumentController::openLastOpenedFile()
{
    initPropertiesFromDefaults();
    if (startUpMode() == 1)
        recoverLastDocumentsConfiguration();
}
