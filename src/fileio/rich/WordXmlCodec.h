// Word XML documents: one XML file holding styles, body, information and pictures (as base64).
#pragma once

#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class WordXmlCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;

    // The document properties' elements and the information keys they hold.
    static const office::InformationNames &informationNames();
};

} // namespace rich
