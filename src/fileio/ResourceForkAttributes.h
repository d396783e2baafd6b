// The per-file records in a file's resource fork: 'V5AT' 128 (document attributes) and
// 'V5OT' 128 (other attributes), written and read back, and the rule that decides whether the
// records read from a file still describe it.
#pragma once

#include "fileio/DocumentAttributeRecord.h"
#include "fileio/OtherAttributeRecord.h"
#include "platform/FileError.h"
#include "platform/FourCharCode.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ResourceForkAttributes
{
public:
    static constexpr platform::FourCharCode DocumentAttributeType = platform::fourCharCode("V5AT");
    static constexpr platform::FourCharCode OtherAttributeType = platform::fourCharCode("V5OT");
    static constexpr std::int16_t RecordId = 128;
    static QByteArray documentAttributeName() { return "Vellox X document attributes"; }
    static QByteArray otherAttributeName() { return "Vellox X document other attributes"; }

    // The file that holds the records: "TXT.rtf" inside an RTFD package, else the file itself.
    static QString forkFilePath(const QString &path, bool isRTFDPackage);
    // The same, telling a package from a file by looking at the path.
    static QString forkFilePath(const QString &path);
    // The date the validity rule compares with: the modification date with links followed
    // (for an RTFD package, the creation date of its "TXT.rtf"); nullopt when unknown.
    static std::optional<QDateTime> fileDate(const QString &path, bool isRTFDPackage);

    struct Records
    {
        std::optional<DocumentAttributeRecord> document;
        std::optional<OtherAttributeRecord> other;
    };
    // Both records from one reading of the fork. A damaged fork or record, or one holding values
    // out of range, counts as missing (and is logged).
    static Records loadRecords(const QString &path);
    static Records recordsFromFork(const QByteArray &forkBytes);

    // nullopt when the file has no such record or it cannot be read.
    static std::optional<DocumentAttributeRecord> loadDocumentAttribute(const QString &path);
    static std::optional<OtherAttributeRecord> loadOtherAttribute(const QString &path);
    // Replaces the record in the fork, keeping every other resource.
    static std::optional<platform::FileError>
    saveDocumentAttribute(const QString &path, const DocumentAttributeRecord &record);
    static std::optional<platform::FileError>
    saveOtherAttribute(const QString &path, const OtherAttributeRecord &record);

    // The records describe the file when the stored digest equals the file's known digest; with
    // no digest on either side, when the saved date lies strictly within 10 s of the file date.
    static bool isValid(const OtherAttributeRecord &record, const QString &fileDigest,
                        const std::optional<QDateTime> &fileDate);
    // Bookmarks restored from a record whose save date is more than 10 s away from the file
    // date may point at the wrong places: the user is asked first.
    static bool needsBookmarkQuestion(const OtherAttributeRecord &record,
                                      const std::optional<QDateTime> &fileDate);
    // The encoding stored for the file whose bytes are `contents`; -1 when there is no valid
    // record or it holds no encoding.
    static qint64 encodingFromResourceFork(const QString &path, const QByteArray &contents);
    // The same from records already read from the fork of the file at `path`.
    static qint64 encodingFromRecords(const Records &records, const QString &path,
                                      const QByteArray &contents);
    // The same with the file's digest asked for only when a record is there to compare.
    static qint64 encodingFromRecords(const Records &records, const QString &path,
                                      const std::function<QString()> &fileDigest);
};
