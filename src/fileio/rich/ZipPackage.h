// The entries of a zip package (docx, odt) read from bytes with every entry bounded, and a
// package written from named entries in the order given.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <optional>

namespace rich {

class ZipPackage
{
public:
    // Refuses bytes that are no zip; fault names what is wrong.
    static std::optional<ZipPackage> open(const QByteArray &bytes, QString *fault);

    bool contains(const QString &name) const { return m_entries.count(name) > 0; }
    // The unpacked bytes of an entry; empty with a fault for a missing, oversized, overly
    // compressed or damaged one.
    std::optional<QByteArray> entry(const QString &name, QString *fault) const;
    QList<QString> names() const;
    // The unpacked size an entry declares; -1 when there is no such entry.
    qint64 entrySize(const QString &name) const;

    struct Entry
    {
        QString name;
        QByteArray contents;
        bool stored = false; // kept uncompressed
    };
    // A package of the entries in their order; empty when libzip fails.
    static std::optional<QByteArray> write(const QList<Entry> &entries);
    // The same as a writer's outcome; the fault names the format ("docx").
    static RichWriteOutcome writeOutcome(const QList<Entry> &entries, const QString &format);

    // A name that stays inside the package: no absolute path, no "..", no empty parts.
    static bool isSafeName(const QString &name);
    // Joins a relative target to the folder of the part that names it ("word/" + "media/a.png"),
    // resolving "." and ".."; empty when it climbs out of the package.
    static QString resolve(const QString &baseFolder, const QString &target);

private:
    struct Stat
    {
        quint64 index = 0;
        qint64 size = 0;
        qint64 compressedSize = 0;
    };
    QByteArray m_bytes;
    std::map<QString, Stat> m_entries;
};

} // namespace rich
