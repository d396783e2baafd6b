// Reads RTF into attributed text with the document's attributes: fonts (names as the file gives
// them), colours, character runs, paragraph formats and tab stops, Unicode and code-page text,
// links, pictures (the shape copy of a picture before its fallback), list markers as text,
// information and page keys. What the text cannot hold (tables, footnotes,
// other fields, headers and footers, drawings, undecodable pictures) makes the read lossy.
#pragma once

#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/RtfCodePages.h"
#include "fileio/rich/RtfReadState.h"
#include "fileio/rich/RtfTokenizer.h"
#include "platform/EncodingNumbers.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace rtf {

class RtfDocumentReader
{
public:
    // The attachment of an RTFD package by its file name; nullopt when it cannot be had.
    using AttachmentSource =
        std::function<std::optional<platform::TextAttachment>(const QString &fileName)>;

    explicit RtfDocumentReader(QByteArrayView rtf, AttachmentSource attachments = {});

    rich::RichReadOutcome read();

private:
    struct FontEntry
    {
        QString name;
        int codePage = 0;
    };
    struct Run
    {
        qsizetype start;
        platform::Attributes attributes;
    };
    struct Paragraph
    {
        qsizetype start;
        qsizetype end;
        platform::ParagraphStyle style;
    };
    struct Picture
    {
        QString extension;
        QByteArray hexDigits;
        QByteArray binary;
        double goalWidth = 0, goalHeight = 0; // twips
        double scaleX = 100, scaleY = 100;
    };

    bool step(const Token &token);
    bool openGroup();
    void closeGroup();
    void finishDestination(const GroupState &closed);
    void controlWord(QByteArrayView word, std::optional<qint64> parameter);
    bool documentWord(QByteArrayView word, qint64 value);
    bool destinationWord(QByteArrayView word);
    bool characterWord(QByteArrayView word, std::optional<qint64> parameter);
    bool paragraphWord(QByteArrayView word, qint64 value);
    bool tableWord(QByteArrayView word, qint64 value);
    bool pictureWord(QByteArrayView word, qint64 value);
    void controlSymbol(char symbol);
    void textBytes(QByteArrayView bytes);
    void unicode(qint64 value);

    void setDestination(Destination destination, const QString &infoKey = {});
    void characters(const QString &text);
    void flushBytes();
    void deliver(const QString &text);
    platform::StringEncoding currentEncoding() const;
    void appendBody(const QString &text);
    void appendAttachment(const platform::TextAttachment &attachment);
    void endParagraph();
    const platform::Attributes &currentAttributes();
    platform::Attributes attributesOf(const CharacterState &state, const QUrl &link) const;
    void finishFontEntry();
    void finishColorEntry();
    void finishPicture();
    void finishListMarker();
    void finishFieldInstruction();
    void finishAttachment();
    platform::AttributedString attributedText() const;

    RtfTokenizer m_tokens;
    AttachmentSource m_attachments;
    std::vector<GroupState> m_groups;
    bool m_finished = false;
    bool m_starred = false;
    int m_pendingSkip = 0;      // \uc fallback characters still to drop
    bool m_swallowNext = false; // the character standing for an RTFD attachment

    int m_codePage = DefaultCodePage;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_definingFont = -1;
    QList<QColor> m_colors; // index 0: automatic
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;
    QString m_listMarker;
    QString m_collected; // the text of an information entry, a field instruction, a file name
    QDateTime m_time;
    Picture m_picture;
    int m_pictureCount = 0;
    QUrl m_fieldLink;
    double m_attachmentWidth = 0, m_attachmentHeight = 0;

    QString m_text;
    std::vector<Run> m_runs;
    std::vector<Paragraph> m_paragraphs;
    qsizetype m_paragraphStart = 0;
    CharacterState m_cachedState;
    QUrl m_cachedLink;
    platform::Attributes m_cachedAttributes;
    bool m_hasCachedAttributes = false;

    QVariantMap m_documentAttributes;
    bool m_lossy = false;
    QString m_fault;
};

} // namespace rtf
