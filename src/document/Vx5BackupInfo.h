// The crash-recovery record of one document: where its autosave copy is, which file it is a
// copy of, and when it was written. The controller keeps the records of the running editor in
// "backups/backupList.data" of the support folder, so that the next launch can offer them after
// a crash.
#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class Vx5Document;

class Vx5BackupInfo
{
public:
    static constexpr int archiveVersion = 1;
    static inline const QString archiveClassName = QStringLiteral("Vx5BackupInfo");

    // A record read back from a list: no document.
    Vx5BackupInfo(const QString &originalName, const QString &backupName,
                  const QDateTime &lastSavedDate);
    // initWithDocument: the document's name (none when untitled), a fresh copy name with the
    // extension "BAK" and now.
    explicit Vx5BackupInfo(Vx5Document *document);

    // A free path in the backups folder, "pid-seconds-sequence.extension": the seconds since
    // 1 January 2001 UTC, and one sequence number for the whole process, increased before every
    // try, so that two names made in the same second differ. Names of existing files are skipped.
    static QString backupFileName(const QString &extension);
    static QString backupFileName(const QString &extension, qint64 secondsSinceReferenceDate);
    static qint64 secondsSinceReferenceDate(const QDateTime &when);
    static QString backupsFolderPath();

    // The document's file path; empty for an untitled document.
    QString originlName() const { return m_originalName; }
    QString backupName() const { return m_backupName; }
    QDateTime lastSavedDate() const { return m_lastSavedDate; }
    void setOriginalName(const QString &name) { m_originalName = name; }
    void setBackupName(const QString &name) { m_backupName = name; }
    void updateLastSavedDate() { m_lastSavedDate = QDateTime::currentDateTimeUtc(); }

    // The document the record belongs to (not owned); none for a record read back from a list
    // whose document was not recovered.
    Vx5Document *document() const;
    void setDocument(Vx5Document *document);

    // The keyed form ("Vx5BackupInfo_OriginalName", "Vx5BackupInfo_BackupName",
    // "Vx5BackupInfo_LastSavedDate"; no name key for an untitled document) and the non-keyed form
    // (the three in that order, "" for no name). Reading takes either; nullopt for anything else.
    platform::ArchiveRecord keyedArchiveRecord() const;
    platform::ArchiveRecord nonKeyedArchiveRecord() const;
    static std::optional<Vx5BackupInfo> fromArchiveRecord(const platform::ArchiveRecord &record);

    // The list file's contents: every record in the non-keyed form, in order.
    using List = QList<std::shared_ptr<Vx5BackupInfo>>;
    static QByteArray archiveList(const List &list);
    // nullopt when the data is not such a list or one of its records is damaged.
    static std::optional<List> unarchiveList(const QByteArray &data);

private:
    QString m_originalName;
    QString m_backupName;
    QDateTime m_lastSavedDate;
    QPointer<QObject> m_document;
};
