// The templates folder of the support folder and the templates menus: choosing a template opens
// a copy of it as an untitled document, so that the template itself is never saved over.
#include "app/Vx5DocumentController.h"

#include "app/Vx5CommandForwarding.h"
#include "document/Vx5Document.h"
#include "fileio/UpdateDirectoryContents.h"
#include "platform/Localization.h"
#include "platform/Vx5SupportFolder.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QUrl>

namespace {
const char *const kTemplatePath = "templatePath";
const QString kShippedTemplates = QStringLiteral(":/templates");

std::function<void(const QString &)> &folderOpener()
{
    static std::function<void(const QString &)> opener;
    return opener;
}

bool isEmptyFolder(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
}
} // namespace

QString Vx5DocumentController::templatesFolderPath()
{
    return Vx5SupportFolder::pathFor(QStringLiteral("templates"));
}

void Vx5DocumentController::setFolderOpenerForTesting(std::function<void(const QString &)> opener)
{
    folderOpener() = std::move(opener);
}

void Vx5DocumentController::initTemplates()
{
    const QString folder = templatesFolderPath();
    // The support folder makes the folder empty; a folder the user emptied is seeded again too.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return;
    if (isEmptyFolder(folder))
        UpdateDirectoryContents(kShippedTemplates, folder);
    m_templatesMenus.removeAll(nullptr);
    for (QMenu *menu : std::as_const(m_templatesMenus))
        rebuildTemplatesMenu(menu, folder);
}

void Vx5DocumentController::registerTemplatesMenu(QMenu *menu)
{
    m_templatesMenus.removeAll(nullptr);
    m_templatesMenus.append(menu);
    rebuildTemplatesMenu(menu, templatesFolderPath());
}

void Vx5DocumentController::rebuildTemplatesMenu(QMenu *menu, const QString &folder)
{
    const bool top = folder == templatesFolderPath();
    for (QMenu *submenu : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        submenu->deleteLater();
    menu->clear();
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            rebuildTemplatesMenu(menu->addMenu(entry.fileName()), entry.filePath());
            continue;
        }
        QAction *item = menu->addAction(entry.fileName());
        item->setData(0);
        item->setProperty(kTemplatePath,
                          QDir(templatesFolderPath()).relativeFilePath(entry.filePath()));
        // Named for the File menu's validation, which disables an item that answers to no command.
        Vx5CommandForwarding::setSelector(item, "openTemplate");
        QObject::connect(item, &QAction::triggered, item, [this, item] { openTemplate(item); });
    }
    if (!top)
        return;
    menu->addSeparator();
    QAction *show = menu->addAction(platform::localized("Show in Finder"));
    Vx5CommandForwarding::setSelector(show, "showTemplateFolder");
    QObject::connect(show, &QAction::triggered, show, [this, show] { showTemplateFolder(show); });
}

void Vx5DocumentController::openTemplate(QAction *sender)
{
    if (!sender)
        return;
    QString relative = sender->property(kTemplatePath).toString();
    if (relative.isEmpty())
        relative = sender->text();
    QString path = QDir(templatesFolderPath()).filePath(relative);
    // A template open for editing must stay that document: a copy of its file becomes the new one.
    QTemporaryDir copyFolder;
    if (Vx5Document::documentForPath(path)) {
        const QString copy = copyFolder.filePath(QFileInfo(path).fileName());
        if (!copyFolder.isValid() || !QFile::copy(path, copy))
            return;
        path = copy;
    }
    m_noteRecentFlag = false;
    Vx5Document *document = openFile(path, windowControllerForOpening());
    m_noteRecentFlag = true;
    if (!document)
        return;
    document->changeToUntitledDocument();
    // Edited from the start: the end of opening must not mark it unedited again.
    document->setInitialDocumentEditedState(true);
}

void Vx5DocumentController::showTemplateFolder(QAction *)
{
    if (folderOpener())
        folderOpener()(templatesFolderPath());
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(templatesFolderPath()));
}
