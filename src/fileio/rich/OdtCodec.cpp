/*
 * Ties the OpenDocument type to its reader and writer, building a new one for each call because
 * both gather state while they work.
 */
#include "fileio/rich/OdtCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/OdtReader.h"
#include "fileio/rich/OdtWriter.h"

namespace rich {

int OdtCodec::documentType() const
{
    return DocumentTypeOpenDocument;
}

RichReadOutcome OdtCodec::read(const QByteArray &contents, const RichReadContext &) const
{
    return OdtReader().read(contents);
}

RichWriteOutcome OdtCodec::write(const RichDocument &document, const QVariantMap &) const
{
    return OdtWriter().write(document);
}

} // namespace rich
