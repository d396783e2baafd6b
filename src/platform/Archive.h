// Typed, versioned archives of records on property lists (binary when written; binary or XML
// when read). A record names its class and version and holds typed fields: string, integer,
// real, bool, date, data, a nested record or an array of records (the keyed form), and may
// also hold values read back by position (the non-keyed form). Reading never builds objects
// by the name found in the data: the reader names the class it expects and the newest version
// it understands, and gets an error value for anything else.
#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform {

enum class ArchiveError {
    None,
    Unreadable,     // not a property list, or a damaged one
    NotAnArchive,   // a property list, but not laid out as an archive or a record
    WrongClass,     // a record of another class than the one asked for
    NewerVersion,   // written by a newer version of the class than the reader knows
    MissingField,   // the asked-for record field is absent
    WrongFieldType, // the asked-for record field holds something else
};

struct ArchiveResult;
struct ArchiveListResult;

class ArchiveRecord
{
public:
    ArchiveRecord(const QString &className, int version);

    QString className() const { return m_className; }
    int version() const { return m_version; }

    void setString(const QString &key, const QString &value) { m_fields.insert(key, value); }
    void setInteger(const QString &key, qint64 value);
    void setReal(const QString &key, double value) { m_fields.insert(key, value); }
    void setBool(const QString &key, bool value) { m_fields.insert(key, value); }
    void setDate(const QString &key, const QDateTime &value) { m_fields.insert(key, value); }
    void setData(const QString &key, const QByteArray &value) { m_fields.insert(key, value); }
    void setRecord(const QString &key, const ArchiveRecord &record);
    void setRecords(const QString &key, const QList<ArchiveRecord> &records);

    bool contains(const QString &key) const { return m_fields.contains(key); }

    // The non-keyed form: property-list values in the order they were written, read back by
    // position (a nested record goes in as its toPropertyList()).
    void appendValue(const QVariant &value) { m_values.append(value); }
    const QVariantList &values() const { return m_values; }

    // Empty when the field is missing or of another type (a real also reads an integer).
    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> real(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    ArchiveResult record(const QString &key, const QString &expectedClass, int newestVersion) const;
    ArchiveListResult records(const QString &key, const QString &expectedClass,
                              int newestVersion) const;

    // The record's property-list form, and reading one back (checked against what is expected).
    QVariantMap toPropertyList() const;
    static ArchiveResult fromPropertyList(const QVariant &value, const QString &expectedClass,
                                          int newestVersion);

private:
    QString m_className;
    int m_version;
    QVariantMap m_fields;
    QVariantList m_values;
};

struct ArchiveResult
{
    std::optional<ArchiveRecord> record;
    ArchiveError error = ArchiveError::None;
    QString message;

    explicit operator bool() const { return record.has_value(); }
};

struct ArchiveListResult
{
    std::optional<QList<ArchiveRecord>> records;
    ArchiveError error = ArchiveError::None;
    QString message;

    explicit operator bool() const { return records.has_value(); }
};

class Archive
{
public:
    static QByteArray write(const ArchiveRecord &root,
                            PropertyListFormat format = PropertyListFormat::Binary);
    static ArchiveResult read(const QByteArray &data, const QString &expectedClass,
                              int newestVersion);

    // A list of records of one class, archived as the "objects" of one array record.
    static QByteArray writeList(const QString &arrayClass, const QList<ArchiveRecord> &records,
                                int version);
    static ArchiveListResult readList(const QByteArray &data, const QString &arrayClass,
                                      const QString &itemClass, int newestVersion);
};

} // namespace platform
