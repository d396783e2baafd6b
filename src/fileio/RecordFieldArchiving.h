// Moves the optional fields of the per-file records into and out of archive records. A missing
// field stays missing both ways, so a record read back holds exactly what was written.
#pragma once

#include "platform/Archive.h"
#include "platform/Range.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>

class RecordFieldWriter
{
public:
    explicit RecordFieldWriter(platform::ArchiveRecord &record) : m_record(record) {}

    void operator()(const QString &key, const std::optional<int> &value);
    void operator()(const QString &key, const std::optional<qint64> &value);
    void operator()(const QString &key, const std::optional<double> &value);
    void operator()(const QString &key, const std::optional<bool> &value);
    void operator()(const QString &key, const std::optional<QString> &value);
    void operator()(const QString &key, const std::optional<QByteArray> &value);
    void operator()(const QString &key, const std::optional<QDateTime> &value);
    void operator()(const QString &key, const std::optional<QColor> &value);
    void operator()(const QString &key, const std::optional<QSizeF> &value);
    void operator()(const QString &key, const std::optional<QPointF> &value);
    void operator()(const QString &key, const std::optional<platform::Range> &value);
    void operator()(const QString &key, const std::optional<QStringList> &value);

private:
    platform::ArchiveRecord &m_record;
};

// Reading also judges what it reads: whoever made the file made its records, so a real that is
// not finite, an integer beyond int for an int field or a negative range make the record
// unusable. Colour components are clamped instead.
class RecordFieldReader
{
public:
    explicit RecordFieldReader(const platform::ArchiveRecord &record) : m_record(record) {}

    bool valuesAreUsable() const { return m_usable; }

    void operator()(const QString &key, std::optional<int> &value) const;
    void operator()(const QString &key, std::optional<qint64> &value) const;
    void operator()(const QString &key, std::optional<double> &value) const;
    void operator()(const QString &key, std::optional<bool> &value) const;
    void operator()(const QString &key, std::optional<QString> &value) const;
    void operator()(const QString &key, std::optional<QByteArray> &value) const;
    void operator()(const QString &key, std::optional<QDateTime> &value) const;
    void operator()(const QString &key, std::optional<QColor> &value) const;
    void operator()(const QString &key, std::optional<QSizeF> &value) const;
    void operator()(const QString &key, std::optional<QPointF> &value) const;
    void operator()(const QString &key, std::optional<platform::Range> &value) const;
    void operator()(const QString &key, std::optional<QStringList> &value) const;

private:
    std::optional<platform::ArchiveRecord> nested(const QString &key,
                                                  const QString &className) const;
    double finite(const std::optional<double> &value) const;
    const platform::ArchiveRecord &m_record;
    mutable bool m_usable = true;
};

// Whether a present value lies within [low, high]; a missing one always does.
template <typename T> bool isWithin(const std::optional<T> &value, T low, T high)
{
    return !value || (*value >= low && *value <= high);
}
bool isWithin(const std::optional<QSizeF> &value, double low, double high);
bool isWithin(const std::optional<QPointF> &value, double low, double high);
