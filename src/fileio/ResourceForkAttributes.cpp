#include "fileio/ResourceForkAttributes.h"

#include "platform/ResourceForkStore.h"

#include <QCryptographicHash>
#include <QFileInfo>

using platform::ResourceForkStore;

namespace {

constexpr qint64 ValidityWindowMs = 10000;

bool isPackage(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

QString ResourceForkAttributes::forkFilePath(const QString &path, bool isRTFDPackage)
{
    return isRTFDPackage ? path + QStringLiteral("/TXT.rtf") : path;
}

std::optional<QDateTime> ResourceForkAttributes::fileDate(const QString &path, bool isRTFDPackage)
{
    const QFileInfo info(forkFilePath(path, isRTFDPackage));
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = isRTFDPackage ? info.birthTime() : info.lastModified();
    if (!date.isValid())
        return isRTFDPackage ? std::optional(info.lastModified()) : std::nullopt;
    return date;
}

std::optional<DocumentAttributeRecord>
ResourceForkAttributes::loadDocumentAttribute(const QString &path)
{
    const auto data = ResourceForkStore::resourceData(path, DocumentAttributeType, RecordId);
    return data ? DocumentAttributeRecord::fromArchive(*data) : std::nullopt;
}

std::optional<OtherAttributeRecord> ResourceForkAttributes::loadOtherAttribute(const QString &path)
{
    const auto data = ResourceForkStore::resourceData(path, OtherAttributeType, RecordId);
    return data ? OtherAttributeRecord::fromArchive(*data) : std::nullopt;
}

std::optional<platform::FileError>
ResourceForkAttributes::saveDocumentAttribute(const QString &path,
                                              const DocumentAttributeRecord &record)
{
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
    if (record.md5Digest && !fileDigest.isEmpty())
        return *record.md5Digest == fileDigest;
    if (!record.savedDate || !fileDate)
        return false;
    const qint64 difference = record.savedDate->msecsTo(*fileDate);
    return difference > -ValidityWindowMs && difference < ValidityWindowMs;
}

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
    const bool package = isPackage(path);
    const auto record = loadOtherAttribute(forkFilePath(path, package));
    if (!record)
        return -1;
    const QString digest = package ? QString() : digestMD5For(contents);
    if (!isValid(*record, digest, fileDate(path, package)))
        return -1;
    return record->encoding.value_or(-1);
}

QString ResourceForkAttributes::digestMD5For(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}
