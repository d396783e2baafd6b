/*
 * Tables are stored as nested records: a root record whose values are pair records in
 * property-list form, in row order. Row numbers are stored as plain integers in a root of another
 * class name, so the two kinds are told apart. Reading is all or nothing: one value of the wrong
 * form rejects the whole archive.
 */
#include "find/multifile/MultiReplacePairArchive.h"

#include "find/ArchivedOptionalString.h"
#include "platform/Archive.h"

namespace {
const QString kPairClass = QStringLiteral("Vx5MultiReplacePair");
const QString kPairArrayClass = QStringLiteral("Vx5MultiReplacePairArray");
const QString kRowArrayClass = QStringLiteral("Vx5ReplacePairRows");
// Writing and reading pass the same class names and version, so the two sides must change
// together.
constexpr int kPairArchiveVersion = 1;

std::optional<Vx5MultiReplacePair> readPair(const QVariant &value)
{
    const platform::ArchiveResult record =
        platform::ArchiveRecord::fromPropertyList(value, kPairClass, kPairArchiveVersion);
    // Both strings are stored even when one is missing, so a sound pair has exactly two values,
    // and the count must be tested before at(0) and at(1).
    if (!record || record.record->values().size() != 2)
        return std::nullopt;
    const std::optional<QString> find = unarchivedOptionalString(record.record->values().at(0));
    const std::optional<QString> replace = unarchivedOptionalString(record.record->values().at(1));
    // An empty optional means a value that could not be read, which rejects the pair.
    if (!find || !replace)
        return std::nullopt;
    return Vx5MultiReplacePair{*find, *replace};
}
} // namespace

namespace MultiReplacePairArchive {

QByteArray archivePairs(const QList<Vx5MultiReplacePair> &rows)
{
    platform::ArchiveRecord root(kPairArrayClass, kPairArchiveVersion);
    for (const Vx5MultiReplacePair &pair : rows) {
        platform::ArchiveRecord record(kPairClass, kPairArchiveVersion);
        record.appendValue(archivedOptionalString(pair.findString));
        record.appendValue(archivedOptionalString(pair.replaceString));
        root.appendValue(record.toPropertyList());
    }
    return platform::Archive::write(root);
}

std::optional<QList<Vx5MultiReplacePair>> unarchivePairs(const QByteArray &data)
{
    const platform::ArchiveResult root =
        platform::Archive::read(data, kPairArrayClass, kPairArchiveVersion);
    if (!root)
        return std::nullopt;
    QList<Vx5MultiReplacePair> rows;
    for (const QVariant &value : root.record->values()) {
        const std::optional<Vx5MultiReplacePair> pair = readPair(value);
        // Skipping a bad pair would shift the rows after it, so nothing is returned instead.
        if (!pair)
            return std::nullopt;
        rows.append(*pair);
    }
    return rows;
}

QByteArray archiveRowNumbers(const QList<qsizetype> &rows)
{
    platform::ArchiveRecord root(kRowArrayClass, kPairArchiveVersion);
    // The cast fixes the stored type as LongLong, the one type unarchiveRowNumbers accepts;
    // qsizetype can be another C++ type with its own type id.
    for (qsizetype row : rows)
        root.appendValue(QVariant::fromValue(qint64(row)));
    return platform::Archive::write(root);
}

std::optional<QList<qsizetype>> unarchiveRowNumbers(const QByteArray &data)
{
    const platform::ArchiveResult root =
        platform::Archive::read(data, kRowArrayClass, kPairArchiveVersion);
    if (!root)
        return std::nullopt;
    QList<qsizetype> rows;
    for (const QVariant &value : root.record->values()) {
        if (value.typeId() != QMetaType::LongLong)
            return std::nullopt;
        // The numbers are not compared with any table here; MultiReplacePairList::moveRows refuses
        // those out of range. An archive without values gives an empty list, not a failure.
        rows.append(qsizetype(value.toLongLong()));
    }
    return rows;
}

} // namespace MultiReplacePairArchive
