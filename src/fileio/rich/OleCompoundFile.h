// The streams of an OLE2 compound file, read and written through libgsf. Reading refuses a
// file whose allocation chains loop or leave it (libgsf's answer is checked) and streams larger
// than the file or rich::MaximumEntrySize.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace rich {

class OleCompoundFile
{
public:
    struct Streams
    {
        bool ok = false;
        QString fault;
        QMap<QString, QByteArray> streams; // the top-level streams asked for that exist
    };

    static bool looksLikeCompoundFile(const QByteArray &contents);
    static Streams read(const QByteArray &contents, const QStringList &names);
    // Top-level streams in order; nullopt with the fault when libgsf refuses.
    static std::optional<QByteArray> write(const QList<QPair<QString, QByteArray>> &streams,
                                           QString *fault);
};

} // namespace rich
