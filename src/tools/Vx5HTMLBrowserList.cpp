/*
 * Converts browser rows to and from the plain variant lists the user defaults hold, and derives
 * shortcuts and preview paths from strings. Nothing is cached here: each read goes to the defaults
 * and each write replaces the stored value.
 */
#include "tools/Vx5HTMLBrowserList.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

using platform::defaults;

namespace Vx5HTMLBrowserList {

QVector<Vx5HTMLBrowserRow> rowsFromVariant(const QVariantList &list)
{
    QVector<Vx5HTMLBrowserRow> rows;
    for (const QVariant &entry : list) {
        const QVariantList row = entry.toList();
        if (row.size() < 4)
            continue; // a malformed row is left out rather than shown half
        rows.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                     quint32(row.at(3).toULongLong())});
    }
    return rows;
}

QVariantList variantFromRows(const QVector<Vx5HTMLBrowserRow> &rows)
{
    QVariantList list;
    // The column order must match the one rowsFromVariant reads by index.
    for (const Vx5HTMLBrowserRow &row : rows)
        list.append(QVariant(
            QVariantList{row.name, row.key, row.applicationPath, qulonglong(row.modifierMask)}));
    return list;
}

QVector<Vx5HTMLBrowserRow> rows()
{
    return rowsFromVariant(defaults().arrayForKey(settingskey::htmlBrowsers));
}

void setRows(const QVector<Vx5HTMLBrowserRow> &rows)
{
    defaults().setArray(settingskey::htmlBrowsers, variantFromRows(rows));
}

QKeySequence shortcutOf(const QString &key, quint32 modifierMask)
{
    if (key.isEmpty())
        return {};
    int keys = 0;
    if (modifierMask & 0x100000)
        keys |= Qt::CTRL;
    if (modifierMask & 0x80000)
        keys |= Qt::ALT;
    if (modifierMask & 0x40000)
        keys |= Qt::META;
    const QChar c = key.at(0);
    if (c.isUpper())
        keys |= Qt::SHIFT;
    // Only the first character counts. Key "B" with mask 0x180000 gives Ctrl+Alt+Shift+B; "b"
    // gives the same without Shift.
    return QKeySequence(keys | QKeySequence(QString(c.toUpper()))[0].key());
}

QString currentBrowser()
{
    return defaults().stringForKey(settingskey::currentBrowser);
}

void setCurrentBrowser(const QString &applicationPath)
{
    defaults().setString(settingskey::currentBrowser, applicationPath);
}

QString previewFilePathFor(const QString &documentPath)
{
    const QFileInfo info(documentPath);
    // Links are resolved so the preview lands beside the real file. The canonical path is empty
    // for a file that does not exist, hence the fallback.
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty())
        resolved = info.absoluteFilePath();
    const QFileInfo file(resolved);
    const QString suffix = file.suffix();
    // Only the last suffix is split off: "a.tar.gz" becomes "a.tar~preview.gz". A name ending in a
    // dot has no suffix and is kept whole.
    const QString base = suffix.isEmpty() ? file.fileName() : file.completeBaseName();
    QString name = base + QStringLiteral("~preview");
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    return file.dir().filePath(name);
}

} // namespace Vx5HTMLBrowserList
