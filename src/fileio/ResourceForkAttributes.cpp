/*
 * Reads and writes the two records of a file's resource fork and decides whether they still belong
 * to the file. Reading goes from the fork through recordsOf() and decode(), which turn anything
 * unreadable into a missing record. encodingFromRecords() then uses the other-attributes record
 * only if isValid() accepts it, by digest or else by date. Loading and saving use the path exactly
 * as given, so for a package the caller passes the result of forkFilePath(), whereas fileDate()
 * and the encoding methods take the path of the package itself.
 */
#include "fileio/ResourceForkAttributes.h"

#include "fileio/PathHelpers.h"
#include "platform/ResourceForkStore.h"

#include <QFileInfo>

using platform::ResourceForkStore;

namespace {

constexpr qint64 ValidityWindowMs = 10000;

void logIgnoredRecord()
{
    qWarning("ResourceForkAttributes: a damaged or out-of-range per-file record was ignored");
}

template <typename Record>
std::optional<Record> decode(const platform::ResourceFile &fork, platform::FourCharCode type)
{
    const platform::Resource *resource = fork.resource(type, ResourceForkAttributes::RecordId);
    // Having no such resource is an ordinary case and is not logged, unlike one whose data cannot
    // be decoded.
    if (!resource)
        return std::nullopt;
    std::optional<Record> record = Record::fromArchive(resource->data);
    if (!record)
        logIgnoredRecord();
    return record;
}

ResourceForkAttributes::Records recordsOf(const std::optional<platform::ResourceFile> &fork)
{
    if (!fork) {
        logIgnoredRecord();
        return {};
    }
    // The order follows the members of Records: document first, then other.
    return {decode<DocumentAttributeRecord>(*fork, ResourceForkAttributes::DocumentAttributeType),
            decode<OtherAttributeRecord>(*fork, ResourceForkAttributes::OtherAttributeType)};
}

bool isFolderPackage(const QString &path)
{
    // Any folder counts as a package; its name and contents are not looked at.
    return QFileInfo(path).isDir();
}

} // namespace

QString ResourceForkAttributes::forkFilePath(const QString &path, bool isRTFDPackage)
{
    return isRTFDPackage ? path + QStringLiteral("/TXT.rtf") : path;
}

QString ResourceForkAttributes::forkFilePath(const QString &path)
{
    return forkFilePath(path, isFolderPackage(path));
}

std::optional<QDateTime> ResourceForkAttributes::fileDate(const QString &path, bool isRTFDPackage)
{
    const QFileInfo info(forkFilePath(path, isRTFDPackage));
    if (!info.exists())
        return std::nullopt;
    // Not every file system records a creation time. A package then falls back to the modification
    // date of its "TXT.rtf", while a plain file without a valid date gives nullopt.
    const QDateTime date = isRTFDPackage ? info.birthTime() : info.lastModified();
    if (!date.isValid())
        return isRTFDPackage ? std::optional(info.lastModified()) : std::nullopt;
    return date;
}

ResourceForkAttributes::Records ResourceForkAttributes::loadRecords(const QString &path)
{
    return recordsOf(ResourceForkStore::read(path));
}

ResourceForkAttributes::Records ResourceForkAttributes::recordsFromFork(const QByteArray &forkBytes)
{
    return recordsOf(platform::ResourceFile::fromBytes(forkBytes));
}

std::optional<DocumentAttributeRecord>
ResourceForkAttributes::loadDocumentAttribute(const QString &path)
{
    return loadRecords(path).document;
}

std::optional<OtherAttributeRecord> ResourceForkAttributes::loadOtherAttribute(const QString &path)
{
    return loadRecords(path).other;
}

std::optional<platform::FileError>
ResourceForkAttributes::saveDocumentAttribute(const QString &path,
                                              const DocumentAttributeRecord &record)
{
    // Both kinds of record use the same id and differ by type, so saving one does not replace the
    // other.
    return ResourceForkStore::setResourceData(path, DocumentAttributeType, RecordId,
                                              record.toArchive(), documentAttributeName());
}

std::optional<platform::FileError>
ResourceForkAttributes::saveOtherAttribute(const QString &path, const OtherAttributeRecord &record)
{
    return ResourceForkStore::setResourceData(path, OtherAttributeType, RecordId,
                                              record.toArchive(), otherAttributeName());
}

bool ResourceForkAttributes::isValid(const OtherAttributeRecord &record, const QString &fileDigest,
                                     const std::optional<QDateTime> &fileDate)
{
    // With both digests known they decide alone, whatever the dates say. If either is unknown, the
    // dates decide, and a missing date makes the record invalid.
    if (record.md5Digest && !fileDigest.isEmpty())
        return *record.md5Digest == fileDigest;
    if (!record.savedDate || !fileDate)
        return false;
    // Positive when the file is newer than the record. A difference of 9999 ms either way is
    // valid, 10000 ms is not.
    const qint64 difference = record.savedDate->msecsTo(*fileDate);
    return difference > -ValidityWindowMs && difference < ValidityWindowMs;
}

// Looks at the dates only, even where a matching digest makes the record valid. It is not the
// exact opposite of the date rule in isValid(): at a difference of exactly 10000 ms, or with a
// date missing, both return false.
bool ResourceForkAttributes::needsBookmarkQuestion(const OtherAttributeRecord &record,
                                                   const std::optional<QDateTime> &fileDate)
{
    if (!record.savedDate || !fileDate)
        return false;
    const qint64 difference = record.savedDate->msecsTo(*fileDate);
    return difference > ValidityWindowMs || difference < -ValidityWindowMs;
}

qint64 ResourceForkAttributes::encodingFromResourceFork(const QString &path,
                                                        const QByteArray &contents)
{
    // Only the reading uses the fork's path. The package path itself is passed on, because the
    // path of "TXT.rtf" would be taken for a plain file and judged by its modification date.
    return encodingFromRecords(loadRecords(forkFilePath(path)), path, contents);
}

qint64 ResourceForkAttributes::encodingFromRecords(const Records &records, const QString &path,
                                                   const QByteArray &contents)
{
    // Wrapped in a function so that the contents are hashed only if a record is there; the
    // reference is used before this call returns.
    return encodingFromRecords(records, path, [&contents] { return digestMD5For(contents); });
}

qint64 ResourceForkAttributes::encodingFromRecords(const Records &records, const QString &path,
                                                   const std::function<QString()> &fileDigest)
{
    if (!records.other)
        return -1;
    const bool package = isFolderPackage(path);
    // A package has no single file content to hash, so its digest stays empty, which makes
    // isValid() compare dates; fileDigest is not called for it.
    const QString digest = package ? QString() : fileDigest();
    if (!isValid(*records.other, digest, fileDate(path, package)))
        return -1;
    return records.other->encoding.value_or(-1);
}
