// A string field of the non-keyed archives of find items and multi-replace pairs that may be
// missing: a missing string is stored as empty data, so that it reads back missing, not empty.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

inline QVariant archivedOptionalString(const QString &string)
{
    return string.isNull() ? QVariant(QByteArray()) : QVariant(string);
}

// A string, a missing one (null), or nothing when the value is neither.
inline std::optional<QString> unarchivedOptionalString(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        return QString();
    return std::nullopt;
}
