#include "fileio/Vx5FormatReaders.h"

#include "fileio/DocumentTypes.h"

RichTextRead UnsupportedFormatReaders::readRichText(const QString &, const QByteArray &contents,
                                                    qint64)
{
    RichTextRead read;
    read.format = documentFormatOfContents(contents);
    // Plain text needs no rich reader; everything else is unread (HTML falls back to its source).
    read.ok = read.format == DocumentFormat::PlainText;
    if (!read.ok)
        read.fault = QStringLiteral("This document format cannot be read yet.");
    return read;
}

LegacyRead UnsupportedFormatReaders::loadTextClipping(const QString &)
{
    return {};
}

LegacyRead UnsupportedFormatReaders::loadOldVelloxRepresentation(const QByteArray &, bool, int)
{
    return {};
}
