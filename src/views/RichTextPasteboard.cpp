/*
 * Offers attributed text in several formats and reads back the first one that decodes. Writing
 * uses the archive and, through written, the RTF and HTML codecs; readRichText tries them in the
 * same order, with read as the counterpart of written. A missing codec or a failed conversion just
 * drops that format. hasRichText looks at format names alone, so readRichText may still return
 * nullopt after it says true.
 */
#include "views/RichTextPasteboard.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/AttributedTextArchive.h"
#include "views/MultipleSelectionPasteboard.h"

namespace RichTextPasteboard {

namespace {

QByteArray written(int documentType, const platform::AttributedString &text)
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(documentType);
    if (!codec)
        return {};
    rich::RichDocument document;
    document.text = text;
    const rich::RichWriteOutcome outcome = codec->write(document, {});
    // A package is not one run of bytes and cannot go under a single MIME type, so it counts as
    // nothing written.
    return outcome.ok && !outcome.isPackage ? outcome.contents : QByteArray();
}

std::optional<platform::AttributedString> read(int documentType, const QByteArray &bytes)
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(documentType);
    if (!codec || bytes.isEmpty())
        return std::nullopt;
    const rich::RichReadOutcome outcome = codec->read(bytes, rich::RichReadContext{});
    if (!outcome.ok)
        return std::nullopt;
    return outcome.document.text;
}

} // namespace

void writeRichText(QMimeData *data, const platform::AttributedString &text)
{
    data->setData(mimeType, platform::AttributedTextArchive::archive(text));
    const QByteArray rtf = written(DocumentTypeRTF, text);
    if (!rtf.isEmpty()) {
        // The same bytes go under both names, since programs differ in which RTF type they ask
        // for.
        data->setData(rtfType, rtf);
        data->setData(rtfApplicationType, rtf);
    }
    const QByteArray html = written(DocumentTypeHTMLRich, text);
    if (!html.isEmpty())
        data->setData(htmlType, html);
}

std::optional<platform::AttributedString> readRichText(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(mimeType)) {
        // An archive that does not decode is no failure yet: control falls through to the RTF
        // types.
        if (auto text = platform::AttributedTextArchive::unarchive(data->data(mimeType)))
            return text;
    }
    for (const QString &type : {rtfType, rtfApplicationType}) {
        if (data->hasFormat(type)) {
            if (auto text = read(DocumentTypeRTF, data->data(type)))
                return text;
        }
    }
    if (data->hasFormat(htmlType))
        return read(DocumentTypeHTMLRich, data->data(htmlType));
    return std::nullopt;
}

bool hasRichText(const QMimeData *data)
{
    return data && (data->hasFormat(mimeType) || data->hasFormat(rtfType) ||
                    data->hasFormat(rtfApplicationType) || data->hasFormat(htmlType));
}

platform::AttributedString normalizedForInsertion(platform::AttributedString text)
{
    const QString original = text.string();
    const QString normalized = MultipleSelectionPasteboard::normalizedForInsertion(original);
    // Nothing to change, so the text and its attribute runs are returned untouched.
    if (normalized == original)
        return text;
    // Line endings first, from the end, each alone so every run keeps its attributes; then the
    // characters the plain rule swapped one for one.
    for (qsizetype i = original.size() - 1; i >= 0; --i) {
        if (original[i] != u'\r')
            continue;
        // Indexes come from the original string and stay valid because only text behind them has
        // changed. In "a\r\nb\rc", the carriage return at 4 is replaced first, then the pair at 1,
        // giving "a\nb\nc".
        const bool crlf = i + 1 < original.size() && original[i + 1] == u'\n';
        text.replaceCharacters(platform::Range{i, crlf ? 2 : 1}, QStringLiteral("\n"));
    }
    // Both strings now have the same line feeds and length, so positions match, and a difference
    // is a single swapped character such as U+FF5E.
    for (qsizetype i = 0; i < text.length() && i < normalized.size(); ++i) {
        if (text.characterAt(i) != normalized[i])
            text.replaceCharacters(platform::Range{i, 1}, QString(normalized[i]));
    }
    return text;
}

} // namespace RichTextPasteboard
