/*
 * Turns rows of pattern and title template into index items, and finds the nearest match before or
 * after a selection. Rows come from stored variant maps or from tab-separated text and can be
 * written back to either form. Each search compiles the row's pattern anew and passes over a row
 * whose pattern is invalid, so one bad row does not stop the others. Nothing is kept between
 * calls.
 */
#include "tools/Vx6AutoIndex.h"

#include "platform/Regex.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace Vx6AutoIndex {

namespace {
const QString autoIndexSearchKey = QStringLiteral("Vx6AutoIndexSearchKey");
const QString autoIndexTitleKey = QStringLiteral("Vx6AutoIndexDispNameKey");
const QString autoIndexBoldKey = QStringLiteral("Vx6AutoIndexBoldKey");

// The type is checked first because toString() would also turn a number into text. A missing key
// gives an invalid variant and so nullopt as well.
std::optional<QString> autoIndexString(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

platform::Regex::Options autoIndexSearchOptions(QStringView text, platform::Range range)
{
    return platform::Regex::optionsForRange(text, range, platform::Regex::NoOptions);
}
} // namespace

// An entry that is no map converts to an empty one and drops out for lack of a pattern. Bold is
// treated more mildly: when it is missing or not a boolean, the row stays and is not bold.
QList<Row> rowsFrom(const QVariantList &stored)
{
    QList<Row> rows;
    for (const QVariant &entry : stored) {
        const QVariantMap map = entry.toMap();
        const auto pattern = autoIndexString(map, autoIndexSearchKey);
        const auto title = autoIndexString(map, autoIndexTitleKey);
        if (!pattern || !title)
            continue;
        const QVariant bold = map.value(autoIndexBoldKey);
        rows.append(Row{*pattern, *title, bold.typeId() == QMetaType::Bool && bold.toBool()});
    }
    return rows;
}

// The values are written with the very types rowsFrom checks for, two strings and a boolean;
// another type would make the row vanish or lose its bold on reading.
QVariantList storedRows(const QList<Row> &rows)
{
    QVariantList stored;
    for (const Row &row : rows)
        stored.append(QVariantMap{{autoIndexSearchKey, row.pattern},
                                  {autoIndexTitleKey, row.titleTemplate},
                                  {autoIndexBoldKey, row.bold}});
    return stored;
}

QList<Item> items(QStringView text, const QList<Row> &rows)
{
    QList<Item> found;
    const platform::Range whole{0, text.size()};
    for (const Row &row : rows) {
        const platform::Regex pattern(row.pattern);
        if (!pattern.isValid())
            continue;
        for (const platform::RegexMatch &match : pattern.allMatchesAtOnce(text, whole)) {
            const std::optional<QString> title =
                pattern.expandTemplate(row.titleTemplate, match, text);
            if (!title)
                break; // a template that does not work skips its row
            Item item;
            // Line feeds become spaces so that a title stays on one line.
            item.title = QString(*title).replace(u'\n', u' ');
            item.range = match.range();
            // This tests the expanded title, whereas Row::isSeparator tests the raw template, so a
            // template that merely expands to this word also gives a separator item here.
            item.separator = item.title == QLatin1String("separator");
            item.bold = row.bold;
            found.append(item);
        }
    }
    // Items were gathered row by row, so they must be sorted into text order. A stable sort keeps
    // row order where two items start at the same place.
    std::stable_sort(found.begin(), found.end(), [](const Item &a, const Item &b) {
        return a.range.location < b.range.location;
    });
    return found;
}

std::optional<platform::Range> previousPlace(QStringView text, const QList<Row> &rows,
                                             platform::Range selection)
{
    // Clamping keeps the range inside the text even if the selection lies beyond its end. The
    // search range stops where the selection starts.
    const platform::Range before{0, std::clamp<qsizetype>(selection.location, 0, text.size())};
    std::optional<platform::Range> best;
    for (const Row &row : rows) {
        const platform::Regex pattern(row.pattern);
        if (row.isSeparator() || !pattern.isValid())
            continue;
        std::optional<platform::Range> last;
        pattern.search(
            text, before,
            [&](const platform::RegexMatch &match) {
                // Each match overwrites the one before it, so the row's last match remains when
                // the search is over.
                last = match.range();
                return true;
            },
            autoIndexSearchOptions(text, before));
        // The strict comparison lets the earlier row win a tie. If three rows have their last
        // matches at 10, 40 and 40, the second row's is answered.
        if (last && (!best || last->location > best->location))
            best = last;
    }
    return best;
}

std::optional<platform::Range> nextPlace(QStringView text, const QList<Row> &rows,
                                         platform::Range selection)
{
    const qsizetype from = std::clamp<qsizetype>(selection.end(), 0, text.size());
    // Starts at the selection's end, clamped to the text; at the end of the text the length is 0.
    const platform::Range after{from, text.size() - from};
    std::optional<platform::Range> best;
    for (const Row &row : rows) {
        const platform::Regex pattern(row.pattern);
        if (row.isSeparator() || !pattern.isValid())
            continue;
        const auto match = pattern.firstMatch(text, after, autoIndexSearchOptions(text, after));
        // Only the first match of each row can be the nearest, so one search per row is enough. A
        // tie again goes to the earlier row.
        if (match && (!best || match->range().location < best->location))
            best = match->range();
    }
    return best;
}

QList<Row> rowsFromText(const QString &text)
{
    // Neither field can hold a tab, so a third column other than exactly "Bold" rejects the line.
    // Both fields may be empty. "a\tb\tBold" gives pattern "a", template "b" and bold.
    static const QRegularExpression line(QStringLiteral("^([^\\t]*?)\\t([^\\t]*?)(\\tBold)?$"));
    QList<Row> rows;
    for (const QString &each : text.split(u'\n')) {
        const QRegularExpressionMatch match = line.match(each);
        if (match.hasMatch())
            rows.append(Row{match.captured(1), match.captured(2), match.hasCaptured(3)});
    }
    return rows;
}

QString textOfRows(const QList<Row> &rows)
{
    QString text;
    for (const Row &row : rows) {
        text += row.pattern + u'\t' + row.titleTemplate;
        if (row.bold)
            text += QStringLiteral("\tBold");
        // The last row gets a line feed too; the empty piece this leaves when rowsFromText splits
        // the text has no tab and is ignored.
        text += u'\n';
    }
    return text;
}

} // namespace Vx6AutoIndex
