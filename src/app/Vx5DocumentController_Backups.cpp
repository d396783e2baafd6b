// Crash recovery: the list of autosave copies kept while the editor runs, and the offer at
// launch to recover the documents a crashed run left in it. A copy is removed only when its
// document is saved, autosaved again or closed, so neither "Cancel" nor a copy that fails to
// open loses anything: such records stay listed and are offered again at the next launch.
#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/Vx5SupportFolder.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using platform::localized;

namespace {
// How a record is named to the user: its document's file, or its copy for an untitled one.
QString nameForUser(const Vx5BackupInfo &info)
{
    return displayName(info.originlName().isEmpty() ? info.backupName() : info.originlName());
}
} // namespace

QString Vx5DocumentController::backupListPath()
{
    return Vx5BackupInfo::backupsFolderPath() + QStringLiteral("/backupList.data");
}

bool Vx5DocumentController::saveBackupInfoArray()
{
    if (!m_ownsBackupList)
        return false;
    const QByteArray data = Vx5BackupInfo::archiveList(m_backupInfoArray);
    QDir().mkpath(Vx5BackupInfo::backupsFolderPath());
    QSaveFile file(backupListPath());
    // Unbuffered, so that a short write (a full disk) is seen here and the old list stays.
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(data) != data.size() || !file.commit()) {
        // The previous list stays in place; the next change of the list tries again.
        qWarning("Couldn't write the backup list %s: %s", qPrintable(backupListPath()),
                 qPrintable(file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<Vx5BackupInfo::List> Vx5DocumentController::readBackupList() const
{
    QFile file(backupListPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Vx5BackupInfo::List> list = Vx5BackupInfo::unarchiveList(file.readAll());
    if (!list)
        qWarning("The backup list %s cannot be read", qPrintable(backupListPath()));
    return list;
}

void Vx5DocumentController::checkBackups()
{
    if (!m_ownsBackupList)
        return;
    Vx5SupportFolder::create();
    const std::optional<Vx5BackupInfo::List> list = readBackupList();
    if (!list || list->isEmpty())
        return;
    // The crashed run's records join this run's list, so that every rewrite keeps naming them
    // until their documents take them over.
    m_backupInfoArray += *list;
    platform::Alert::beep();
    if (!askToRecoverBackups(int(list->size())))
        return;
    const QStringList unrecovered = recoverBackups(*list);
    if (!unrecovered.isEmpty())
        reportUnrecoveredBackups(unrecovered);
}

bool Vx5DocumentController::askToRecoverBackups(int count) const
{
    platform::AlertSpec spec;
    spec.title = localized("%d documents were left unclosed at the last crash.")
                     .replace(QStringLiteral("%d"), QString::number(count));
    spec.message = localized("Do you want to recover these files?");
    spec.buttons = {localized("Recover"), localized("Cancel")};
    return platform::Alert::runModal(spec) == 0;
}

// Opens every record's copy; each recovered document takes its record over. Returns the names
// of the records whose copy could not be opened.
QStringList Vx5DocumentController::recoverBackups(const Vx5BackupInfo::List &list)
{
    QStringList unrecovered;
    m_noteRecentFlag = false;
    for (const std::shared_ptr<Vx5BackupInfo> &info : list) {
        if (Vx5Document *document = recoverBackup(*info)) {
            document->adoptBackupInfo(info);
            continue;
        }
        unrecovered.append(nameForUser(*info));
        // A record without its copy has nothing left to offer.
        if (!QFileInfo::exists(info->backupName()))
            m_backupInfoArray.removeAll(info);
    }
    m_noteRecentFlag = true;
    saveBackupInfoArray();
    return unrecovered;
}

Vx5Document *Vx5DocumentController::recoverBackup(const Vx5BackupInfo &info)
{
    initPropertiesFromDefaults();
    // A file this launch already opened keeps its one document; the recovered text then comes
    // back untitled, so that two documents never save over the same file.
    const bool nameTaken =
        !info.originlName().isEmpty() && Vx5Document::documentForPath(info.originlName());
    Vx5Document *document =
        Vx5Document::openDocumentWithPath(info.backupName(), windowControllerForOpening());
    if (!document)
        return nullptr;
    if (info.originlName().isEmpty() || nameTaken) {
        document->changeToUntitledDocument();
    } else {
        document->setDocumentName(info.originlName(), true);
        document->setFileModDate(document->fileModifiedDate());
    }
    // Edited from the start: the end of opening must not mark it unedited again.
    document->setInitialDocumentEditedState(true);
    document->setDocumentEdited(true);
    return document;
}

void Vx5DocumentController::reportUnrecoveredBackups(const QStringList &names) const
{
    platform::AlertSpec spec;
    spec.title = localized("Some documents couldn't be recovered.");
    spec.message = localized("Couldn't open the autosave copies of these documents. The copies "
                             "that still exist are kept and offered again at the next launch:");
    for (const QString &name : names)
        spec.message += QStringLiteral("\n  ") + name;
    spec.buttons = {localized("OK")};
    platform::Alert::runModal(spec);
}
