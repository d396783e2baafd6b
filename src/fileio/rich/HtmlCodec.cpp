/*
 * Joins HTML to the common codec interface by passing reads to HtmlReader and writes to an
 * HtmlWriter built anew from the options of each call, so no state is kept between calls.
 */
#include "fileio/rich/HtmlCodec.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/HtmlReader.h"
#include "fileio/rich/HtmlWriter.h"

int HtmlCodec::documentType() const
{
    return DocumentTypeHTMLRich;
}

rich::RichReadOutcome HtmlCodec::read(const QByteArray &contents,
                                      const rich::RichReadContext &context) const
{
    return HtmlReader::read(contents, context);
}

rich::RichWriteOutcome HtmlCodec::write(const rich::RichDocument &document,
                                        const QVariantMap &options) const
{
    return HtmlWriter(options).write(document);
}
