/*
 * Turns a document and a range into a fixed-size byte record and finds the document again from it.
 * encode() gives the document a serial on first use, kept as a dynamic property; decode() checks
 * the form of the bytes, and documentOf() then checks the record against the documents open now.
 */
#include "find/marklist/MarkRecordCodec.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "views/Vx5TextStorage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

namespace {

const char *const kSerialProperty = "vxMarkRecordSerial";
// Four 64-bit fields of 8 bytes each; a field added in encode() must be counted here too, or
// decode() rejects the record.
constexpr int kRecordSize = 32;

} // namespace

QString MarkRecordCodec::mimeType()
{
    return QStringLiteral("application/x-vellox-mark-record");
}

quint64 MarkRecordCodec::serialOf(Vx5Document *document)
{
    static quint64 lastSerial = 0;
    QVariant serial = document->property(kSerialProperty);
    if (!serial.isValid()) {
        // Counting starts at 1, so the default serial 0 of a Record names no document.
        serial = ++lastSerial;
        document->setProperty(kSerialProperty, serial);
    }
    return serial.toULongLong();
}

QByteArray MarkRecordCodec::encode(Vx5Document *document, platform::Range range)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(QCoreApplication::applicationPid()) << serialOf(document)
        << qint64(range.location) << qint64(range.length);
    return bytes;
}

std::optional<MarkRecordCodec::Record> MarkRecordCodec::decode(const QByteArray &bytes)
{
    if (bytes.size() != kRecordSize)
        return std::nullopt;
    QDataStream in(bytes);
    Record record;
    qint64 location = 0;
    qint64 length = 0;
    in >> record.processId >> record.documentSerial >> location >> length;
    if (in.status() != QDataStream::Ok || location < 0 || length < 0)
        return std::nullopt;
    record.range = platform::Range{location, length};
    return record;
}

Vx5Document *MarkRecordCodec::documentOf(const Record &record)
{
    if (record.processId != QCoreApplication::applicationPid())
        return nullptr;
    const auto documents = Vx5DocumentController::sharedDocumentController()->documents();
    for (Vx5Document *document : documents) {
        // Read directly and not through serialOf(), so a lookup never numbers a document.
        const QVariant serial = document->property(kSerialProperty);
        if (!serial.isValid() || serial.toULongLong() != record.documentSerial)
            continue;
        const qsizetype length = document->textStorage()->length();
        // A range {8, 5} ends at 13 and so needs at least 13 characters of text.
        return record.range.end() <= length ? document : nullptr;
    }
    return nullptr;
}
