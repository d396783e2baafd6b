#include "fileio/Vx5RichTextReaders.h"

#include "fileio/DocumentTypes.h"
#include "fileio/RtfReader.h"

RichTextRead Vx5RichTextReaders::readRichText(const QString &path, const QByteArray &contents,
                                              qint64 characterEncoding)
{
    if (documentFormatOfContents(contents) != DocumentFormat::RTF)
        return m_others.readRichText(path, contents, characterEncoding);
    RichTextRead read;
    read.format = DocumentFormat::RTF;
    read.keepsLineFeedsBeforePageBreaks = true; // "\par\page" is a line feed and a page break
    const std::optional<QString> text = RtfReader::plainText(contents);
    read.ok = text.has_value();
    read.text = text.value_or(QString());
    return read;
}

LegacyRead Vx5RichTextReaders::loadTextClipping(const QString &path)
{
    return m_others.loadTextClipping(path);
}

LegacyRead Vx5RichTextReaders::loadOldVelloxRepresentation(const QByteArray &contents,
                                                           bool forcePlain, int withGUI)
{
    return m_others.loadOldVelloxRepresentation(contents, forcePlain, withGUI);
}
