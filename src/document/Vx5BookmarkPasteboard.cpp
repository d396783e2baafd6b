/*
 * Puts bookmark nodes and mark records into mime data and reads them back. A record is packed to
 * fixed-size bytes by toBytes and unpacked by fromBytes, which rejects bad sizes and ranges before
 * any field is used. A copied tree travels as the archive plus, when its document is known, a
 * second entry holding a record of that document. A reader turns that record back into a pointer
 * by process id and serial, so a stale or foreign record ends as nullptr rather than as a wrong
 * document.
 */
#include "document/Vx5BookmarkPasteboard.h"

#include "document/Vx5Document.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// The sum of the fields toBytes streams: 8 bytes of process id, 8 of serial, 4 of location and 4
// of length. A field added there must be counted here, or fromBytes turns down each record.
constexpr qsizetype kMarkRecordSize = 24;

} // namespace

Vx5MarkRecord Vx5MarkRecord::forDocument(const Vx5Document *document, platform::Range range)
{
    // Serial 0 stands for no document; document() answers nullptr for it without a lookup.
    return Vx5MarkRecord{QCoreApplication::applicationPid(), document ? document->serial() : 0,
                         range};
}

QByteArray Vx5MarkRecord::toBytes() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    // The casts fix the width of each field, and fromBytes must read the same types in the same
    // order.
    stream << qint64(processId) << quint64(documentSerial) << quint32(range.location)
           << quint32(range.length);
    return bytes;
}

std::optional<Vx5MarkRecord> Vx5MarkRecord::fromBytes(const QByteArray &bytes)
{
    if (bytes.size() != kMarkRecordSize)
        return std::nullopt;
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::BigEndian);
    qint64 processId = 0;
    quint64 serial = 0;
    quint32 location = 0;
    quint32 length = 0;
    stream >> processId >> serial >> location >> length;
    // The length is compared with what is left after the location, not added to it, so the 32-bit
    // sum cannot wrap. With location 10, the length may be at most NotFound - 10. The location
    // test comes first because it keeps that subtraction from going below zero.
    if (stream.status() != QDataStream::Ok || location > quint32(platform::NotFound) ||
        length > quint32(platform::NotFound) - location)
        return std::nullopt;
    return Vx5MarkRecord{processId, serial, platform::Range{location, length}};
}

Vx5Document *Vx5MarkRecord::document() const
{
    // Serials are only meaningful within one process, so the process id is compared before the
    // serial is looked up.
    if (processId != QCoreApplication::applicationPid() || documentSerial == 0)
        return nullptr;
    return Vx5Document::documentForSerial(documentSerial);
}

namespace Vx5BookmarkPasteboard {

QString bookmarksMimeType()
{
    return QStringLiteral("application/x-vellox.Vx5BookMarkPboardType");
}

QString markRecordMimeType()
{
    return QStringLiteral("application/x-vellox.MarkObjectPBoardType");
}

bool hasBookmarks(const QMimeData *data)
{
    return data && data->hasFormat(bookmarksMimeType());
}

namespace {
QString bookmarksSourceMimeType()
{
    return QStringLiteral("application/x-vellox.bookmarks-source");
}
} // namespace

void writeBookmarks(QMimeData *data, const QList<const Vx5BookMark *> &nodes,
                    const Vx5Document *source)
{
    data->setData(bookmarksMimeType(), Vx5BookMark::archiveArray(nodes));
    if (source) {
        // Only the process id and serial matter here; the range is left at its default.
        const Vx5MarkRecord record = Vx5MarkRecord::forDocument(source, platform::Range{});
        data->setData(bookmarksSourceMimeType(), record.toBytes());
    }
}

Vx5Document *bookmarksSourceDocument(const QMimeData *data)
{
    if (!data || !data->hasFormat(bookmarksSourceMimeType()))
        return nullptr;
    const auto record = Vx5MarkRecord::fromBytes(data->data(bookmarksSourceMimeType()));
    return record ? record->document() : nullptr;
}

std::optional<std::vector<std::unique_ptr<Vx5BookMark>>> readBookmarks(const QMimeData *data)
{
    if (!hasBookmarks(data))
        return std::nullopt;
    return Vx5BookMark::unarchiveArray(data->data(bookmarksMimeType()));
}

bool hasMarkRecord(const QMimeData *data)
{
    return data && data->hasFormat(markRecordMimeType());
}

void writeMarkRecord(QMimeData *data, const Vx5MarkRecord &record)
{
    data->setData(markRecordMimeType(), record.toBytes());
}

std::optional<Vx5MarkRecord> readMarkRecord(const QMimeData *data)
{
    if (!hasMarkRecord(data))
        return std::nullopt;
    return Vx5MarkRecord::fromBytes(data->data(markRecordMimeType()));
}

} // namespace Vx5BookmarkPasteboard
