#include "fileio/Vx5FormatReaders.h"

#include "fileio/DocumentTypes.h"

RichTextRead UnsupportedFormatReaders::readRichText(const QString &, const QByteArray &contents,
                                                    qint64)
{
    RichTextRead read;
    read.format = documentFormatOfContents(contents);
    // Plain text and HTML need no rich reader: the plain-text loader reads them.
    read.ok = read.format == DocumentFormat::PlainText || read.format == DocumentFormat::HTML;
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
