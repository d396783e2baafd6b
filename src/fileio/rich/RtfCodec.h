// RTF (type -2): read with RtfDocumentReader, written with RtfDocumentWriter; pictures other
// than PNG and JPEG are left out of a written file (they need RTFD).
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class RtfCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;
};

} // namespace rich
