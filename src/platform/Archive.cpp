/*
 * Turns records into property lists and back, checking everything on the way in. Archive wraps a
 * root record in an envelope with an archiver name and a format number; each record is a map
 * holding its class, version and fields, plus positional values when it has some. Reading goes
 * from the bytes to the envelope and then to ArchiveRecord::fromPropertyList, which refuses an
 * unexpected class or a version that is too new. Nested records stay as plain maps until record()
 * or records() asks for them, so an error inside one appears only at that point.
 */
#include "platform/Archive.h"

namespace platform {

namespace {

const QString kArchiverKey = QStringLiteral("$archiver");
const QString kArchiverName = QStringLiteral("VelloxArchive");
const QString kFormatKey = QStringLiteral("$format");
const QString kRootKey = QStringLiteral("$root");
const QString kClassKey = QStringLiteral("$class");
const QString kVersionKey = QStringLiteral("$version");
const QString kFieldsKey = QStringLiteral("$fields");
const QString kValuesKey = QStringLiteral("$values");
constexpr qint64 kFormat = 1;

// The record stays empty, which is what makes the result test false.
ArchiveResult failure(ArchiveError error, const QString &message)
{
    return {std::nullopt, error, message};
}

} // namespace

ArchiveRecord::ArchiveRecord(const QString &className, int version)
    : m_className(className), m_version(version)
{
}

void ArchiveRecord::setInteger(const QString &key, qint64 value)
{
    // The value must be stored as a 64-bit integer variant, because integer() accepts that type
    // and no other.
    m_fields.insert(key, QVariant::fromValue(value));
}

void ArchiveRecord::setRecord(const QString &key, const ArchiveRecord &record)
{
    // The nested record is converted now, so later changes to it do not reach this one.
    m_fields.insert(key, record.toPropertyList());
}

void ArchiveRecord::setRecords(const QString &key, const QList<ArchiveRecord> &records)
{
    QVariantList list;
    for (const ArchiveRecord &record : records)
        list.append(record.toPropertyList());
    m_fields.insert(key, list);
}

std::optional<QString> ArchiveRecord::string(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    // The stored type is compared instead of letting QVariant convert: an integer 12 is not
    // returned as the text "12". An absent key gives an invalid variant and fails the same test.
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

std::optional<qint64> ArchiveRecord::integer(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    return value.typeId() == QMetaType::LongLong ? std::optional(value.toLongLong()) : std::nullopt;
}

std::optional<double> ArchiveRecord::real(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    // A whole number may have been stored as an integer, so 3 reads as 3.0. The reverse does not
    // hold: integer() refuses a stored 3.0.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    return std::nullopt;
}

std::optional<bool> ArchiveRecord::boolean(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    return value.typeId() == QMetaType::Bool ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<QDateTime> ArchiveRecord::date(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    return value.typeId() == QMetaType::QDateTime ? std::optional(value.toDateTime())
                                                  : std::nullopt;
}

std::optional<QByteArray> ArchiveRecord::data(const QString &key) const
{
    const QVariant value = m_fields.value(key);
    return value.typeId() == QMetaType::QByteArray ? std::optional(value.toByteArray())
                                                   : std::nullopt;
}

ArchiveResult ArchiveRecord::record(const QString &key, const QString &expectedClass,
                                    int newestVersion) const
{
    // Checked separately so that an absent field is told apart from a bad one. A field that is
    // present but is no record comes back as NotAnArchive from fromPropertyList.
    if (!m_fields.contains(key))
        return failure(ArchiveError::MissingField, QStringLiteral("no field \"%1\"").arg(key));
    return fromPropertyList(m_fields.value(key), expectedClass, newestVersion);
}

ArchiveListResult ArchiveRecord::records(const QString &key, const QString &expectedClass,
                                         int newestVersion) const
{
    const QVariant value = m_fields.value(key);
    if (!value.isValid())
        return {std::nullopt, ArchiveError::MissingField,
                QStringLiteral("no field \"%1\"").arg(key)};
    if (value.typeId() != QMetaType::QVariantList) {
        return {std::nullopt, ArchiveError::WrongFieldType,
                QStringLiteral("field \"%1\" is not an array of records").arg(key)};
    }
    QList<ArchiveRecord> records;
    for (const QVariant &item : value.toList()) {
        ArchiveResult one = fromPropertyList(item, expectedClass, newestVersion);
        // One bad item fails the whole list with that item's error; no partial list is returned.
        // An empty array is a success with an empty list.
        if (!one)
            return {std::nullopt, one.error, one.message};
        records.append(*one.record);
    }
    return {records, ArchiveError::None, QString()};
}

QVariantMap ArchiveRecord::toPropertyList() const
{
    QVariantMap map{{kClassKey, m_className},
                    {kVersionKey, QVariant::fromValue(qint64(m_version))},
                    {kFieldsKey, m_fields}};
    // Keyed records leave this entry out; the reader puts an empty list in its place.
    if (!m_values.isEmpty())
        map.insert(kValuesKey, m_values);
    return map;
}

ArchiveResult ArchiveRecord::fromPropertyList(const QVariant &value, const QString &expectedClass,
                                              int newestVersion)
{
    // A value that is not a map converts to an empty one, so the lookups below are harmless and
    // the type test then refuses it.
    const QVariantMap map = value.toMap();
    const QVariant className = map.value(kClassKey);
    const QVariant version = map.value(kVersionKey);
    const QVariant fields = map.value(kFieldsKey);
    // The default covers records written without positional values. If the key is present, its
    // value must still be a list.
    const QVariant values = map.value(kValuesKey, QVariantList());
    if (value.typeId() != QMetaType::QVariantMap || className.typeId() != QMetaType::QString ||
        version.typeId() != QMetaType::LongLong || fields.typeId() != QMetaType::QVariantMap ||
        values.typeId() != QMetaType::QVariantList || version.toLongLong() < 0) {
        return failure(ArchiveError::NotAnArchive, QStringLiteral("not an archived record"));
    }
    // The class is compared before the version, since a version number means something only within
    // its own class.
    if (className.toString() != expectedClass) {
        return failure(ArchiveError::WrongClass,
                       QStringLiteral("expected a record of class \"%1\", found \"%2\"")
                           .arg(expectedClass, className.toString()));
    }
    // Older versions are let through, and the caller can look at version() to handle them. With
    // newestVersion 2, a record of version 1 is read and one of version 3 is refused.
    if (version.toLongLong() > newestVersion) {
        return failure(ArchiveError::NewerVersion,
                       QStringLiteral("\"%1\" version %2 is newer than this program reads (%3)")
                           .arg(expectedClass)
                           .arg(version.toLongLong())
                           .arg(newestVersion));
    }
    // The narrowing loses nothing: the version is known to lie between 0 and newestVersion, which
    // is itself an int.
    ArchiveRecord record(expectedClass, int(version.toLongLong()));
    record.m_fields = fields.toMap();
    record.m_values = values.toList();
    return {record, ArchiveError::None, QString()};
}

QByteArray Archive::write(const ArchiveRecord &root, PropertyListFormat format)
{
    const QVariantMap archive{{kArchiverKey, kArchiverName},
                              {kFormatKey, QVariant::fromValue(kFormat)},
                              {kRootKey, root.toPropertyList()}};
    // A list that cannot be serialised gives an empty byte array, so callers that must notice a
    // failure have to test for that.
    return PropertyList::toData(archive, format).value_or(QByteArray());
}

ArchiveResult Archive::read(const QByteArray &data, const QString &expectedClass, int newestVersion)
{
    const PropertyListReadResult plist = PropertyList::fromData(data);
    if (!plist)
        return failure(ArchiveError::Unreadable, plist.error);
    const QVariantMap archive = plist.value->toMap();
    // The envelope is tested before the root is touched, so an ordinary property list is reported
    // as NotAnArchive and not as a damaged record. A value that is no map becomes an empty map and
    // fails here too.
    if (archive.value(kArchiverKey).toString() != kArchiverName ||
        archive.value(kFormatKey).typeId() != QMetaType::LongLong) {
        return failure(ArchiveError::NotAnArchive, QStringLiteral("not an archive"));
    }
    if (archive.value(kFormatKey).toLongLong() > kFormat) {
        return failure(ArchiveError::NewerVersion,
                       QStringLiteral("the archive format is newer than this program reads"));
    }
    // A missing root arrives as an invalid variant, which fromPropertyList reports as
    // NotAnArchive.
    return ArchiveRecord::fromPropertyList(archive.value(kRootKey), expectedClass, newestVersion);
}

QByteArray Archive::writeList(const QString &arrayClass, const QList<ArchiveRecord> &records,
                              int version)
{
    // The version given here belongs to the array record; the items keep the versions they were
    // created with.
    ArchiveRecord array(arrayClass, version);
    array.setRecords(QStringLiteral("objects"), records);
    return write(array);
}

ArchiveListResult Archive::readList(const QByteArray &data, const QString &arrayClass,
                                    const QString &itemClass, int newestVersion)
{
    const ArchiveResult archive = read(data, arrayClass, newestVersion);
    if (!archive)
        return {std::nullopt, archive.error, archive.message};
    // The same newestVersion limits both the array and its items. With a limit of 1, an item of
    // version 2 makes the read fail even when the array itself is version 1.
    return archive.record->records(QStringLiteral("objects"), itemClass, newestVersion);
}

} // namespace platform
