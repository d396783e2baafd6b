// The editor's own clipboard and drag types for bookmarks: dragged bookmark nodes with their
// subtrees (the array archive of the bookmark tree), and the mark record, which names a range
// of an open document of this process by the document's serial. A pointer never leaves the
// process, and a record from another process or of a document that is gone names nothing.
#pragma once

#include "document/Vx5BookMark.h"
#include "platform/Range.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class Vx5Document;

struct Vx5MarkRecord
{
    qint64 processId = 0;
    quint64 documentSerial = 0;
    platform::Range range;

    // A record of the document's range, made in this process.
    static Vx5MarkRecord forDocument(const Vx5Document *document, platform::Range range);
    // 24 bytes: process id, document serial (64 bits each), location and length (32 bits
    // each), all big-endian.
    QByteArray toBytes() const;
    // nullopt for bytes that are not a record.
    static std::optional<Vx5MarkRecord> fromBytes(const QByteArray &bytes);
    // The open document the record names; nullptr for another process or an unknown document.
    Vx5Document *document() const;

    bool operator==(const Vx5MarkRecord &) const = default;
};

namespace Vx5BookmarkPasteboard {

QString bookmarksMimeType();
QString markRecordMimeType();

bool hasBookmarks(const QMimeData *data);
// source is the document whose tree the nodes come from (nullptr: none known).
void writeBookmarks(QMimeData *data, const QList<const Vx5BookMark *> &nodes,
                    const Vx5Document *source = nullptr);
// Through the archive's strict reader: nullopt for anything malformed.
std::optional<std::vector<std::unique_ptr<Vx5BookMark>>> readBookmarks(const QMimeData *data);
// The open document the bookmarks were dragged from; nullptr when unknown or gone.
Vx5Document *bookmarksSourceDocument(const QMimeData *data);

bool hasMarkRecord(const QMimeData *data);
void writeMarkRecord(QMimeData *data, const Vx5MarkRecord &record);
std::optional<Vx5MarkRecord> readMarkRecord(const QMimeData *data);

} // namespace Vx5BookmarkPasteboard
