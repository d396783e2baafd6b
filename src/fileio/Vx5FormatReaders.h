// The readers of the formats beside plain text: rich text (RTF, RTFD, HTML as rich text, Word,
// Word XML, Office Open XML, OpenDocument, web archives), text clippings and the older own
// format. The reading engine reaches them only through this interface; until they exist,
// UnsupportedFormatReaders names the format and answers that it cannot read it.
#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

struct RichTextRead
{
    QString format;  // what the file is (DocumentFormat), known even when unread
    bool ok = false; // the reader could read it
    QString text;    // the text read
    // The text with its attributes, when the reader has them (text is then its string).
    platform::AttributedString attributedText;
    bool hasAttributes = false;
    QString fault; // when not ok: why the reader refused the file
    QVariantMap documentAttributes;
    // The reader puts no line feed of its own before a page break, so none is removed.
    bool keepsLineFeedsBeforePageBreaks = false;
};

struct LegacyRead
{
    bool ok = false;
    QString text;
    bool isRichText = false;
    qint64 encoding = -1;
    int lineEndings = 0;
};

class Vx5FormatReaders
{
public:
    virtual ~Vx5FormatReaders() = default;

    // What the platform's rich-text reader makes of a file; characterEncoding (a Cocoa number,
    // -1 for none) is for formats that hold plain text.
    virtual RichTextRead readRichText(const QString &path, const QByteArray &contents,
                                      qint64 characterEncoding) = 0;
    virtual LegacyRead loadTextClipping(const QString &path) = 0;
    virtual LegacyRead loadOldVelloxRepresentation(const QByteArray &contents, bool forcePlain,
                                                   int withGUI) = 0;
};

class UnsupportedFormatReaders : public Vx5FormatReaders
{
public:
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 characterEncoding) override;
    LegacyRead loadTextClipping(const QString &path) override;
    LegacyRead loadOldVelloxRepresentation(const QByteArray &contents, bool forcePlain,
                                           int withGUI) override;
};
