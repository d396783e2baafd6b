// Text clippings: the clipped text is RTF, UTF-16 or plain text in the resource fork, looked up
// in that order.
#include "fileio/rich/OldFormatReader.h"

#include "fileio/ByteTests.h"
#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"
#include "fileio/RtfReader.h"
#include "fileio/rich/RichFormatCodec.h"

using platform::fourCharCode;

namespace {

LegacyRead clippingFailure(const QString &fault)
{
    LegacyRead read;
    read.fault = fault;
    return read;
}

// With an RTF codec the clipping keeps its attributes; without one only its characters are
// extracted. Both results are marked rich, so hasAttributes is what tells them apart.
LegacyRead readRtfClipping(const LegacyRequest &request, const QByteArray &rtf)
{
    LegacyRead read;
    if (const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeRTF)) {
        rich::RichReadOutcome outcome = codec->read(rtf, {request.path, -1});
        if (!outcome.ok)
            return clippingFailure(outcome.fault);
        read.attributedText = std::move(outcome.document.text);
        read.text = read.attributedText.string();
        read.hasAttributes = true;
        read.documentAttributes = std::move(outcome.document.documentAttributes);
    } else {
        const std::optional<QString> text = RtfReader::plainText(rtf);
        if (!text)
            return clippingFailure(QStringLiteral("The clipping's RTF cannot be read."));
        read.text = *text;
    }
    read.ok = true;
    read.isRichText = true;
    read.lineEndings = LineEndingLF;
    read.encoding = platform::StringEncodings::UTF8;
    return read;
}

// 'utxt' has no byte-order mark: the order the text shows, else little-endian (the order of the
// machines that wrote most of them); a mark in that order goes in front.
QByteArray utf16WithMark(const QByteArray &utxt)
{
    // Any answer other than big-endian, an undecided one included, is taken as little-endian.
    const bool bigEndian =
        possibleUTF16ByteOrder(utxt.constData(), utxt.size()) == Utf16ByteOrder::BigEndian;
    // The mark tells the decoder the order: the bytes 00 41 become FE FF 00 41.
    return QByteArray(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2) + utxt;
}

} // namespace

LegacyRead OldFormatReader::loadTextClipping(const LegacyRequest &request)
{
    // The clipped text lives in the fork, so request.contents plays no part here.
    const std::optional<platform::ResourceFile> fork = openResourceFork(request.path);
    if (!fork)
        return clippingFailure(QStringLiteral("The clipping's resource fork cannot be read."));
    return readClippingFork(request, *fork);
}

LegacyRead OldFormatReader::readClippingFork(const LegacyRequest &request,
                                             const platform::ResourceFile &fork)
{
    LegacyRead read;
    if (const platform::Resource *rtf = fork.firstResourceOfType(fourCharCode("RTF "))) {
        // RTF brings its own formatting, so this way does not pass through readWithFork or look at
        // the fork's style records.
        read = readRtfClipping(request, rtf->data);
    } else {
        // A copy, because the resource's bytes take the place of the contents and the caller's
        // request is const.
        LegacyRequest text = request;
        // Otherwise readWithFork would stop at the plain text and never apply the styles stored
        // beside it in the fork.
        text.forcePlain = false;
        if (const platform::Resource *utxt = fork.firstResourceOfType(fourCharCode("utxt"))) {
            text.contents = utf16WithMark(utxt->data);
            text.encoding = platform::StringEncodings::Unicode;
            // The text says its encoding: nothing to detect.
            text.detectEncoding = nullptr;
            read = readWithFork(text, fork);
        } else if (const platform::Resource *plain =
                       fork.firstResourceOfType(fourCharCode("TEXT"))) {
            text.contents = plain->data;
            // Encoding and detector stay as the caller set them, so this read may still be
            // cancelled by the user.
            read = readWithFork(text, fork);
        } else {
            return clippingFailure(QStringLiteral("The clipping holds no text."));
        }
    }
    // Comes last because readWithFork may have set a document type of its own, which is replaced
    // here. A failed or cancelled read goes back as it is, with its flags.
    if (read.ok) {
        read.convertedDocument = true;
        read.documentTypeCode = DocumentTypeTextClipping;
    }
    return read;
}
