// HTML read as rich text and written by the export options.
#pragma once

#include "fileio/rich/RichFormatCodec.h"

class HtmlCodec : public rich::RichFormatCodec
{
public:
    int documentType() const override;
    rich::RichReadOutcome read(const QByteArray &contents,
                               const rich::RichReadContext &context) const override;
    rich::RichWriteOutcome write(const rich::RichDocument &document,
                                 const QVariantMap &options) const override;
};
