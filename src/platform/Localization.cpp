/*
 * A lookup loads its table on first request, keeps it for the life of the process and falls back
 * to the key when there is no string to show. Filling in placeholders is a separate step on the
 * text returned.
 */
#include "platform/Localization.h"

#include "platform/PropertyList.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QVariantMap>

namespace platform {

namespace {

QVariantMap loadTable(const QString &table)
{
    const QString path = QStringLiteral(":/strings/%1.plist").arg(table);
    // A table that does not exist is silently empty; one that exists but cannot be used is also
    // reported.
    if (!QFile::exists(path))
        return {};
    const PropertyListReadResult result = PropertyList::readFile(path);
    if (!result || result.value->typeId() != QMetaType::QVariantMap) {
        qWarning("localizedString: string table %s is damaged: %s", qPrintable(table),
                 qPrintable(result.error));
        return {};
    }
    return result.value->toMap();
}

} // namespace

QString localizedString(const QString &table, const QString &key)
{
    // This returns before the mutex is taken, as QMutex is not recursive.
    if (table.isEmpty())
        return localizedString(kDefaultStringTable, key);
    static QMutex mutex;
    static QHash<QString, QVariantMap> tables; // loaded once, missing ones cached as empty
    // Held until the value is copied out, since an insertion by another thread could invalidate
    // the iterator.
    QMutexLocker locker(&mutex);
    auto it = tables.constFind(table);
    if (it == tables.cend())
        it = tables.insert(table, loadTable(table));
    const QVariant text = it->value(key);
    return text.typeId() == QMetaType::QString ? text.toString() : key;
}

QString localizedString(const QString &key)
{
    return localizedString(kDefaultStringTable, key);
}

QString filledIn(QString format, const QStringList &arguments)
{
    qsizetype at = 0;
    for (const QString &argument : arguments) {
        at = format.indexOf(QLatin1String("%@"), at);
        if (at < 0)
            break;
        format.replace(at, 2, argument);
        // Stepping past the inserted text keeps a "%@" inside an argument from being filled:
        // "%@-%@" with "%@" and "b" gives "%@-b". Surplus arguments are dropped and surplus
        // placeholders stay.
        at += argument.size();
    }
    return format;
}

} // namespace platform
