// Pairs files: one pair a line, the find string, a TAB, the replace string and an LF, written
// in UTF-8. On reading, the last TAB of a line splits it and lines without a TAB are skipped;
// nothing is escaped, so a TAB in a find string or a line break in either string does not
// survive a round trip.
#pragma once

#include "find/multifile/Vx5MultiReplacePair.h"
#include "platform/FileError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct MultiReplacePairsRead
{
    bool ok = false;
    QString errorMessage; // why the file could not be read
    QList<Vx5MultiReplacePair> pairs;
};

class MultiReplacePairsFile
{
public:
    static constexpr const char *defaultFileName = "multi-replace pairs.txt";

    // The lines of the rows with a non-empty find string, in order.
    static QByteArray pairsData(const QList<Vx5MultiReplacePair> &rows);
    static QList<Vx5MultiReplacePair> pairsFromText(const QString &text);

    // Reads as a document is opened: encoding and line endings are detected.
    static MultiReplacePairsRead read(const QString &path);
    // Replaces the file safely; on failure the file is as it was.
    static std::optional<platform::FileError> write(const QString &path,
                                                    const QList<Vx5MultiReplacePair> &rows);
};
