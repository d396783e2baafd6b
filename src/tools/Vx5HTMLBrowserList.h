// The browsers HTML previews open in: the list kept in the user defaults as rows of
// [name, key, application path, modifier mask], the current browser of the toolbar button,
// and the name of the preview file written beside a document.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariantList>
#include <QVector>

struct Vx5HTMLBrowserRow
{
    QString name;
    QString key; // empty or one character; upper case means Shift
    QString applicationPath;
    quint32 modifierMask = 0; // Ctrl 0x100000, Alt 0x80000, Meta 0x40000

    bool operator==(const Vx5HTMLBrowserRow &) const = default;
};

namespace Vx5HTMLBrowserList {

QVector<Vx5HTMLBrowserRow> rows();
// Stores the whole list at once; the Browse menus follow the defaults' change.
void setRows(const QVector<Vx5HTMLBrowserRow> &rows);
QVector<Vx5HTMLBrowserRow> rowsFromVariant(const QVariantList &list);
QVariantList variantFromRows(const QVector<Vx5HTMLBrowserRow> &rows);

// The row's key and mask as a shortcut (Ctrl, Alt, Meta; a capital letter adds Shift).
QKeySequence shortcutOf(const QString &key, quint32 modifierMask);

QString currentBrowser();
void setCurrentBrowser(const QString &applicationPath);

// "site/index.html" previews as "site/index~preview.html", "README" as "README~preview": a
// name of its own, so a preview never overwrites the backup kept as "index~.html".
QString previewFilePathFor(const QString &documentPath);

} // namespace Vx5HTMLBrowserList
