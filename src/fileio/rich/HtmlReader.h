// Reads HTML as rich text: Qt's HTML import mapped into attributed text. Lists and tables are
// flattened into paragraphs (the read is then lossy); pictures come only from files beside the
// HTML file.
#pragma once

#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/RichFormatCodec.h"

class QTextBlock;
class QTextCharFormat;
class QTextFragment;
class LocalResourceDocument;

class HtmlReader
{
public:
    static rich::RichReadOutcome read(const QByteArray &contents,
                                      const rich::RichReadContext &context);

    // The text of HTML bytes: by their byte-order mark or charset declaration, else the
    // given encoding (a Cocoa number, -1: none), else UTF-8.
    static QString decode(const QByteArray &contents, qint64 characterEncoding);

private:
    HtmlReader(const LocalResourceDocument &document) : m_document(document) {}
    void appendBlock(const QTextBlock &block);
    void appendSeparator(QChar separator);
    void appendFragment(const QTextFragment &fragment);
    void appendImage(const QTextFragment &fragment);
    static platform::Attributes characterAttributes(const QTextCharFormat &format);

    const LocalResourceDocument &m_document;
    rich::RichDocument m_result;
    rich::DocumentPictures m_pictures;
    bool m_lossy = false;
};
