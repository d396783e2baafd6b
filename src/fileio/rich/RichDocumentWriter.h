// The rich-text writer of a save: the attributed text and the document's attributes written
// by the codec of the document type asked for.
#pragma once

#include "fileio/RichTextWriter.h"
#include "fileio/rich/RichFormatCodec.h"

class RichDocumentWriter : public RichTextWriter
{
public:
    RichDocumentWriter(rich::RichDocument document, QVariantMap options)
        : m_document(std::move(document)), m_options(std::move(options))
    {
    }

    // Whether a codec writes this type.
    static bool writes(int documentType);
    std::optional<QByteArray> contents(int documentType) override;
    std::optional<QList<QPair<QString, QByteArray>>> packageFiles(int documentType) override;
    // The whole outcome, package files included; a failed one carries the codec's fault.
    rich::RichWriteOutcome write(int documentType) const;

private:
    rich::RichDocument m_document;
    QVariantMap m_options;
};
