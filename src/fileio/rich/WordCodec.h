// Word 97–2003 documents (.doc) on OLE2 compound files.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class WordCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;
};

} // namespace rich
