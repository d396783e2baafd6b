// The readers of the formats beside plain text: rich text (RTF, RTFD, HTML as rich text, Word,
// Word XML, Office Open XML, OpenDocument, web archives), text clippings and the older own
// format. The reading engine reaches them only through this interface; until they exist,
// UnsupportedFormatReaders names the format and answers that it cannot read it.
#pragma once

#include "fileio/JapaneseFixUps.h"
#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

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
    int picturesLeftOut = 0; // pictures past the document's bounds, shown as placeholders
};

// What the readers of text clippings and of the older own format are given.
struct LegacyRequest
{
    QString path;
    QByteArray contents; // the data fork (the older format only)
    bool forcePlain = false;
    int withGUI = 0;           // the detection's flag word
    bool documentForm = false; // read for a document (loadFromPath), not into any text
    // The caller's encoding, kept unless detection runs.
    platform::StringEncoding encoding = platform::NoEncoding;
    bool sniffOrNot = true;
    platform::StringEncoding nsEncodingForPlainText = platform::NoEncoding;
    bool loadVx4AsPlainText = false;
    bool simpleText = false; // SimpleText of another creator: always rich, its styles applied
    LineEnding defaultLineEndings = LineEnding::CR;
    JapaneseFixUpSwitches fixUps;
    QString richFontName; // for styles whose family this system cannot name
    // The encoding detection of the engine; nullopt when the user cancelled it.
    std::function<std::optional<platform::StringEncoding>(const QString &path,
                                                          const QByteArray &bytes, int flags)>
        detectEncoding;
};

struct LegacyRead
{
    bool ok = false;
    QString text;
    bool isRichText = false;
    platform::StringEncoding encoding = platform::NoEncoding;
    LineEnding lineEndings = LineEnding::None;
    // Styles, pictures and paragraph formats, when the reader rebuilt them.
    platform::AttributedString attributedText;
    bool hasAttributes = false;
    int documentTypeCode = 0; // 0: the code the dispatcher chose
    bool convertedDocument = false;
    QVariantMap documentAttributes;
    bool forkUnreadable = false; // the older format without a fork is read as plain text
    bool cancelled = false;
    bool undecodable = false;
    QString fault;
};

class Vx5FormatReaders
{
public:
    virtual ~Vx5FormatReaders() = default;

    // What the platform's rich-text reader makes of a file; characterEncoding (a Cocoa number,
    // -1 for none) is for formats that hold plain text.
    virtual RichTextRead readRichText(const QString &path, const QByteArray &contents,
                                      qint64 characterEncoding) = 0;
    virtual LegacyRead loadTextClipping(const LegacyRequest &request) = 0;
    virtual LegacyRead loadOldVelloxRepresentation(const LegacyRequest &request) = 0;
};

class UnsupportedFormatReaders : public Vx5FormatReaders
{
public:
    RichTextRead readRichText(const QString &path, const QByteArray &contents,
                              qint64 characterEncoding) override;
    LegacyRead loadTextClipping(const LegacyRequest &request) override;
    LegacyRead loadOldVelloxRepresentation(const LegacyRequest &request) override;
};
