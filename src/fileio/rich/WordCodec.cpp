/*
 * Passes Word reading and writing on to WordBinaryReader and WordBinaryWriter, holding no state of
 * its own; the read context and the write options have no influence on the result.
 */
#include "fileio/rich/WordCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/WordBinaryReader.h"
#include "fileio/rich/WordBinaryWriter.h"

namespace rich {

int WordCodec::documentType() const
{
    return DocumentTypeWord;
}

RichReadOutcome WordCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    return word::WordBinaryReader::read(contents);
}

RichWriteOutcome WordCodec::write(const RichDocument &document, const QVariantMap &) const
{
    return word::WordBinaryWriter::write(document);
}

} // namespace rich
