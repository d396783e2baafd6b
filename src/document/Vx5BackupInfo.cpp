/*
 * Builds, names and archives records of autosave copies. A record made for a document takes its
 * copy name from backupFileName and the current UTC time, and holds a pointer to the document that
 * is not archived. archiveList nests the non-keyed form of each record in a root record;
 * unarchiveList reverses this through fromArchiveRecord, which picks the reader for the form it
 * meets. Copy names depend on a counter shared by the whole process.
 */
#include "document/Vx5BackupInfo.h"

#include "document/Vx5Document.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimeZone>

namespace {
const QString kOriginalNameKey = QStringLiteral("Vx5BackupInfo_OriginalName");
const QString kBackupNameKey = QStringLiteral("Vx5BackupInfo_BackupName");
const QString kLastSavedDateKey = QStringLiteral("Vx5BackupInfo_LastSavedDate");
const QString kBackupInfoListClass = QStringLiteral("Vx5BackupInfoArray");
constexpr int kBackupInfoListVersion = 1;

int gBackupSequenceNumber = 0;

std::optional<Vx5BackupInfo> fromKeyedRecord(const platform::ArchiveRecord &record)
{
    const std::optional<QString> backupName = record.string(kBackupNameKey);
    const std::optional<QDateTime> date = record.date(kLastSavedDateKey);
    if (!backupName || backupName->isEmpty() || !date)
        return std::nullopt;
    const std::optional<QString> originalName = record.string(kOriginalNameKey);
    // An absent name means an untitled document, but a name key that does not hold a string makes
    // the record damaged.
    if (record.contains(kOriginalNameKey) && !originalName)
        return std::nullopt;
    return Vx5BackupInfo(originalName.value_or(QString()), *backupName, *date);
}

std::optional<Vx5BackupInfo> fromNonKeyedRecord(const platform::ArchiveRecord &record)
{
    const QVariantList &values = record.values();
    // QVariant would convert other types without complaint, so the types are checked first; only
    // the original name may be empty.
    if (values.size() != 3 || values.at(0).typeId() != QMetaType::QString ||
        values.at(1).typeId() != QMetaType::QString ||
        values.at(2).typeId() != QMetaType::QDateTime || values.at(1).toString().isEmpty())
        return std::nullopt;
    return Vx5BackupInfo(values.at(0).toString(), values.at(1).toString(),
                         values.at(2).toDateTime());
}
} // namespace

Vx5BackupInfo::Vx5BackupInfo(const QString &originalName, const QString &backupName,
                             const QDateTime &lastSavedDate)
    : m_originalName(originalName), m_backupName(backupName), m_lastSavedDate(lastSavedDate)
{
}

Vx5BackupInfo::Vx5BackupInfo(Vx5Document *document)
    : m_originalName(document ? document->documentName() : QString()),
      m_backupName(backupFileName(QStringLiteral("BAK"))),
      m_lastSavedDate(QDateTime::currentDateTimeUtc()), m_document(document)
{
}

QString Vx5BackupInfo::backupsFolderPath()
{
    return editorServices().supportFolderPathFor(QStringLiteral("backups"));
}

qint64 Vx5BackupInfo::secondsSinceReferenceDate(const QDateTime &when)
{
    // A time 90.9 seconds after the reference gives 90.
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return referenceDate.msecsTo(when) / 1000; // truncated to whole seconds
}

QString Vx5BackupInfo::backupFileName(const QString &extension)
{
    return backupFileName(extension, secondsSinceReferenceDate(QDateTime::currentDateTimeUtc()));
}

QString Vx5BackupInfo::backupFileName(const QString &extension, qint64 seconds)
{
    const QString folder = backupsFolderPath();
    const qint64 pid = QCoreApplication::applicationPid();
    QString path;
    // exists() follows links and is false for a dangling one, so isSymLink is needed to skip that
    // name too.
    do {
        // Raised on every try, so a taken name leads to a new one: process 412 at second 90 tries
        // 412-90-1.BAK, then 412-90-2.BAK.
        ++gBackupSequenceNumber;
        path = QStringLiteral("%1/%2-%3-%4.%5")
                   .arg(folder)
                   .arg(pid)
                   .arg(seconds)
                   .arg(gBackupSequenceNumber)
                   .arg(extension);
    } while (QFileInfo::exists(path) || QFileInfo(path).isSymLink());
    return path;
}

// Null once the document has been destroyed, because QPointer clears itself; the cast relies on
// setDocument and the constructor storing nothing but a Vx5Document.
Vx5Document *Vx5BackupInfo::document() const
{
    return static_cast<Vx5Document *>(m_document.data());
}

void Vx5BackupInfo::setDocument(Vx5Document *document)
{
    m_document = document;
}

platform::ArchiveRecord Vx5BackupInfo::keyedArchiveRecord() const
{
    platform::ArchiveRecord record(archiveClassName, archiveVersion);
    if (!m_originalName.isEmpty())
        record.setString(kOriginalNameKey, m_originalName);
    record.setString(kBackupNameKey, m_backupName);
    record.setDate(kLastSavedDateKey, m_lastSavedDate);
    return record;
}

platform::ArchiveRecord Vx5BackupInfo::nonKeyedArchiveRecord() const
{
    platform::ArchiveRecord record(archiveClassName, archiveVersion);
    // The order is the format: fromNonKeyedRecord reads these by position, and an untitled
    // document still needs its first entry to make three.
    record.appendValue(m_originalName);
    record.appendValue(m_backupName);
    record.appendValue(m_lastSavedDate);
    return record;
}

// The keyed form has no positional values, so an empty values list selects it.
std::optional<Vx5BackupInfo> Vx5BackupInfo::fromArchiveRecord(const platform::ArchiveRecord &record)
{
    return record.values().isEmpty() ? fromKeyedRecord(record) : fromNonKeyedRecord(record);
}

QByteArray Vx5BackupInfo::archiveList(const List &list)
{
    platform::ArchiveRecord root(kBackupInfoListClass, kBackupInfoListVersion);
    // Entries must not be null, since each is dereferenced.
    for (const std::shared_ptr<Vx5BackupInfo> &info : list)
        root.appendValue(info->nonKeyedArchiveRecord().toPropertyList());
    return platform::Archive::write(root);
}

std::optional<Vx5BackupInfo::List> Vx5BackupInfo::unarchiveList(const QByteArray &data)
{
    const platform::ArchiveResult root =
        platform::Archive::read(data, kBackupInfoListClass, kBackupInfoListVersion);
    if (!root)
        return std::nullopt;
    List list;
    for (const QVariant &value : root.record->values()) {
        const platform::ArchiveResult item =
            platform::ArchiveRecord::fromPropertyList(value, archiveClassName, archiveVersion);
        std::optional<Vx5BackupInfo> info = item ? fromArchiveRecord(*item.record) : std::nullopt;
        // One damaged record rejects the whole list, while a list with no records yields an empty
        // List rather than nullopt.
        if (!info)
            return std::nullopt;
        list.append(std::make_shared<Vx5BackupInfo>(*info));
    }
    return list;
}
