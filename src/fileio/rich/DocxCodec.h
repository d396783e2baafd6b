// Office Open XML word-processing files (docx): a zip package of XML parts and media.
#pragma once

#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/RichFormatCodec.h"

namespace rich {

class DocxCodec : public RichFormatCodec
{
public:
    int documentType() const override;
    RichReadOutcome read(const QByteArray &contents, const RichReadContext &context) const override;
    RichWriteOutcome write(const RichDocument &document, const QVariantMap &options) const override;

    // The core properties' elements and the information keys they hold.
    static const office::InformationNames &coreInformationNames();
};

} // namespace rich
