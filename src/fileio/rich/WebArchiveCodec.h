// Web archives: a property list holding the main HTML resource and its subresources.
// Subresources become attachments; nothing is ever fetched.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class WebArchiveCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;
};

} // namespace rich
