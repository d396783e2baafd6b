/*
 * Picks a reader for a document's bytes and turns what it returns into the engine's RichTextRead.
 * The format is settled first, from the folder suffix or the bytes, and its type code then selects
 * a codec. RTF that no codec takes is read for its text, and what is still left goes to m_others.
 * The two legacy loads bypass this choice and go straight to OldFormatReader.
 */
#include "fileio/Vx5RichTextReaders.h"

#include "fileio/DocumentTypes.h"
#include "fileio/RtfReader.h"
#include "fileio/rich/OldFormatReader.h"
#include "fileio/rich/RichFormatCodec.h"

#include <QFileInfo>

namespace {
// An ".rtfd" folder is RTFD whatever it holds; a file is what its bytes show.
QString formatOf(const QString &path, const QByteArray &contents)
{
    const QFileInfo info(path);
    // With an empty path there is nothing to look up on disk, so the bytes alone decide.
    if (!path.isEmpty() && info.isDir() &&
        info.suffix().compare(QStringLiteral("rtfd"), Qt::CaseInsensitive) == 0)
        return DocumentFormat::RTFD;
    return documentFormatOfContents(contents);
}

RichTextRead readWithCodec(const rich::RichFormatCodec &codec, const QString &format,
                           const QString &path, const QByteArray &contents,
                           qint64 characterEncoding)
{
    RichTextRead read;
    read.format = format;
    // Not const, so that the text and attributes can be moved out below. A failed read hands on
    // only the fault and the count of pictures left out.
    rich::RichReadOutcome outcome = codec.read(contents, {path, characterEncoding});
    read.ok = outcome.ok;
    read.fault = outcome.fault;
    read.picturesLeftOut = outcome.picturesLeftOut;
    if (outcome.ok) {
        read.attributedText = std::move(outcome.document.text);
        read.text = read.attributedText.string();
        read.hasAttributes = true;
        read.documentAttributes = std::move(outcome.document.documentAttributes);
    }
    return read;
}

// Until the RTF codec exists, RTF is read for its text alone.
RichTextRead readRtfText(const QByteArray &contents)
{
    RichTextRead read;
    read.format = DocumentFormat::RTF;
    const std::optional<QString> text = RtfReader::plainText(contents);
    // RTF that parses to an empty text is still a successful read; only a missing value is a
    // failure.
    read.ok = text.has_value();
    read.text = text.value_or(QString());
    return read;
}
} // namespace

RichTextRead Vx5RichTextReaders::readRichText(const QString &path, const QByteArray &contents,
                                              qint64 characterEncoding)
{
    const QString format = formatOf(path, contents);
    const int type = documentTypeCodeForFormat(format, DocumentTypeNone);
    // HTML is looked up under its rich type first; without a codec there it goes on to the lookup
    // by its own type code.
    if (format == DocumentFormat::HTML) {
        if (const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeHTMLRich))
            return readWithCodec(*codec, format, path, contents, characterEncoding);
    }
    if (const rich::RichFormatCodec *codec = rich::codecForDocumentType(type)) {
        // A missing CocoaRTFVersion converts to 0 and counts as old, as does 102 itself; 103 keeps
        // its line feeds.
        RichTextRead read = readWithCodec(*codec, format, path, contents, characterEncoding);
        // "\par\page" is a line feed and a page break in the RTF of newer writers (ours too);
        // older ones add the line feed, which the engine then removes.
        read.keepsLineFeedsBeforePageBreaks =
            (type == DocumentTypeRTF || type == DocumentTypeRTFD) &&
            read.documentAttributes.value(QStringLiteral("CocoaRTFVersion")).toDouble() > 102;
        return read;
    }
    // Reached only when no codec took the RTF. This read yields no attributes to take a version
    // from, so the flag is set outright.
    if (format == DocumentFormat::RTF) {
        RichTextRead read = readRtfText(contents);
        read.keepsLineFeedsBeforePageBreaks = true;
        return read;
    }
    return m_others.readRichText(path, contents, characterEncoding);
}

LegacyRead Vx5RichTextReaders::loadTextClipping(const LegacyRequest &request)
{
    return OldFormatReader::loadTextClipping(request);
}

LegacyRead Vx5RichTextReaders::loadOldVelloxRepresentation(const LegacyRequest &request)
{
    return OldFormatReader::loadOldVelloxRepresentation(request);
}
