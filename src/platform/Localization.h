// User-visible texts looked up in string tables: the dictionary property lists compiled in as
// ":/strings/<table>.plist". The key is the English text, so a missing table or key shows the
// key itself. An empty table name means the default table.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

inline const QString kDefaultStringTable = QStringLiteral("Localizable");

QString localizedString(const QString &table, const QString &key);
// From the default table.
QString localizedString(const QString &key);
// From the default table, for a key written in the source.
inline QString localized(const char *key)
{
    return localizedString(QString::fromUtf8(key));
}
// From the named table, for a key written in the source.
inline QString localizedIn(const QString &table, const char *key)
{
    return localizedString(table, QString::fromUtf8(key));
}

// Each "%@" of the format takes the next argument, in order.
QString filledIn(QString format, const QStringList &arguments);

} // namespace platform
