// The auto index: every match of each row's pattern in a text becomes an item titled by the
// row's template, in text order, and the rows find the previous and next place.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace Vx6AutoIndex {

struct Row
{
    QString pattern;
    QString titleTemplate; // "separator": a separator at each match
    bool bold = false;

    bool isSeparator() const { return titleTemplate == QLatin1String("separator"); }
};

struct Item
{
    QString title;
    platform::Range range;
    bool separator = false;
    bool bold = false;
};

// Rows as stored; an entry that is no dictionary or whose values have the wrong type is left out.
QList<Row> rowsFrom(const QVariantList &stored);
QVariantList storedRows(const QList<Row> &rows);

// The items of every row, sorted by where they start (rows in their order at one place). Rows
// whose pattern or template does not work are skipped.
QList<Item> items(QStringView text, const QList<Row> &rows);

// The last match of any row that ends before `selection` starts (the earlier row on a tie),
// and the first that starts after it ends. Separator rows take no part.
std::optional<platform::Range> previousPlace(QStringView text, const QList<Row> &rows,
                                             platform::Range selection);
std::optional<platform::Range> nextPlace(QStringView text, const QList<Row> &rows,
                                         platform::Range selection);

// Rows as the pane's text files hold them: a line "pattern<tab>template", and "<tab>Bold" for a
// bold row; lines of another form are ignored.
QList<Row> rowsFromText(const QString &text);
QString textOfRows(const QList<Row> &rows);

} // namespace Vx6AutoIndex
