/*
 * Connects the RTF reader and writer to the codec interface. Bytes without the RTF signature are
 * refused before a reader is built, and a written file carries its attachments inside the one byte
 * string.
 */
#include "fileio/rich/RtfCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/RtfReader.h"
#include "fileio/rich/RtfDocumentReader.h"
#include "fileio/rich/RtfDocumentWriter.h"

namespace rich {

int RtfCodec::documentType() const
{
    return DocumentTypeRTF;
}

RichReadOutcome RtfCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    if (!RtfReader::isRtf(contents)) {
        RichReadOutcome outcome;
        outcome.fault = QStringLiteral("The file is not RTF: it does not begin with “{\\rtf”.");
        return outcome;
    }
    // The reader gets a view of contents, which outlives this temporary.
    return rtf::RtfDocumentReader(contents).read();
}

RichWriteOutcome RtfCodec::write(const RichDocument &document, const QVariantMap &) const
{
    RichWriteOutcome outcome;
    outcome.contents =
        rtf::RtfDocumentWriter(document, rtf::RtfDocumentWriter::Attachments::Embedded).rtf();
    outcome.ok = true;
    return outcome;
}

} // namespace rich
