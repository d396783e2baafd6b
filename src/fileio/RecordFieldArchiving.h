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

class RecordFieldReader
{
public:
    explicit RecordFieldReader(const platform::ArchiveRecord &record) : m_record(record) {}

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
    const platform::ArchiveRecord &m_record;
};
