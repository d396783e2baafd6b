// The format readers of a document: RTF is read for its text, every other format goes to the
// readers that only name it.
#pragma once

#include "fileio/Vx5FormatReaders.h"

class Vx5RichTextReaders : public Vx5FormatReaders
{
public:
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 characterEncoding) override;
    LegacyRead loadTextClipping(const QString &path) override;
    LegacyRead loadOldVelloxRepresentation(const QByteArray &contents, bool forcePlain,
                                           int withGUI) override;

private:
    UnsupportedFormatReaders m_others;
};
