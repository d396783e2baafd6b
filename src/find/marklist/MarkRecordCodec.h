// The drag type of a text selection that can become a mark: the process, a serial naming the
// document inside that process, and the range. No pointer travels: a record from another
// process, or naming no open document, or a range outside the document's text, yields nothing.
#pragma once

#include "platform/Range.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Vx5Document;

class MarkRecordCodec
{
public:
    struct Record
    {
        qint64 processId = 0;
        quint64 documentSerial = 0;
        platform::Range range;
    };

    static QString mimeType();
    static QByteArray encode(Vx5Document *document, platform::Range range);
    static std::optional<Record> decode(const QByteArray &bytes);
    // The open document of this process the record names, when the range lies in its text.
    static Vx5Document *documentOf(const Record &record);
    static quint64 serialOf(Vx5Document *document);
};
