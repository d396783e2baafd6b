// OpenDocument text (odt): a zip package whose "mimetype" comes first and unpacked, with
// content.xml, styles.xml, meta.xml, a manifest and the pictures.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class OdtCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;
};

} // namespace rich
