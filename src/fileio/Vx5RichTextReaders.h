// The format readers of a document: the rich-text codecs, RTF for its text where no codec reads
// it, text clippings and the older own format; every other format goes to the readers that
// only name it.
#pragma once

#include "fileio/Vx5FormatReaders.h"

class Vx5RichTextReaders : public Vx5FormatReaders
{
public:
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 characterEncoding) override;
    LegacyRead loadTextClipping(const LegacyRequest &request) override;
    LegacyRead loadOldVelloxRepresentation(const LegacyRequest &request) override;

private:
    UnsupportedFormatReaders m_others;
};
