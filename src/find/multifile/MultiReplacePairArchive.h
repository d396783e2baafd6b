// The archives of multi-replace rows: the whole table as the user default keeps it (each pair its
// find string, then its replace string, either possibly missing), and the row numbers a drag of
// table rows carries. Data that doesn't read back gives nothing.
#pragma once

#include "find/multifile/Vx5MultiReplacePair.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace MultiReplacePairArchive {

QByteArray archivePairs(const QList<Vx5MultiReplacePair> &rows);
std::optional<QList<Vx5MultiReplacePair>> unarchivePairs(const QByteArray &data);

QByteArray archiveRowNumbers(const QList<qsizetype> &rows);
std::optional<QList<qsizetype>> unarchiveRowNumbers(const QByteArray &data);

} // namespace MultiReplacePairArchive
