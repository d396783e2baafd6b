// Writes attributed text with the document's attributes as RTF: font and colour tables,
// information and page keys, paragraphs with their formats and tab stops, character runs,
// links as HYPERLINK fields and every character outside ASCII as \uN. Pictures go into the
// RTF as PNG or JPEG; for an RTFD package every attachment becomes a file of its own.
#pragma once

#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/RtfReadState.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

namespace rtf {

// The writer version the "\cocoartf" word carries; files above 102 keep a line feed before a
// page break when read back.
inline constexpr int WrittenCocoaRtfVersion = 1000;

class RtfDocumentWriter
{
public:
    enum class Attachments { Embedded, PackageFiles };

    RtfDocumentWriter(const rich::RichDocument &document, Attachments attachments);

    QByteArray rtf();
    // PackageFiles: the attachments' files by their names in the package, in text order.
    const QList<QPair<QString, QByteArray>> &attachmentFiles() const { return m_files; }

private:
    QByteArray header();
    QByteArray fontTable() const;
    QByteArray information() const;
    QByteArray pageKeys() const;
    void collectTables();
    int fontIndex(const QVariant &font);
    int colorIndex(const QVariant &color);
    CharacterState stateOf(const platform::Attributes &attributes);

    void writeParagraph(qsizetype start, qsizetype end);
    void writeParagraphStyle(const platform::ParagraphStyle &style);
    void writeRun(qsizetype start, qsizetype length, const platform::Attributes &attributes);
    void writeState(const CharacterState &state);
    void openLink(const QUrl &link);
    void closeLink();
    void writeAttachment(const QVariant &value);
    void writeEmbeddedPicture(const platform::TextAttachment &attachment);
    void writePackageReference(const platform::TextAttachment &attachment);
    QString uniqueFileName(const QString &wanted);

    const rich::RichDocument &m_document;
    Attachments m_attachments;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QByteArray m_out;
    CharacterState m_state;
    CharacterState m_stateBeforeLink;
    QUrl m_openLink;
    platform::ParagraphStyle m_paragraph;
    bool m_wroteParagraph = false;
    QList<QPair<QString, QByteArray>> m_files;
    QSet<QString> m_usedNames; // folded to lower case: some file systems ignore case
};

} // namespace rtf
