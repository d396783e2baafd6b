// Writes attributed text as HTML, obeying the export options: which elements may appear (the
// document and styling types follow from them), the character encoding (characters it cannot
// hold become character references) and the indentation of nested elements.
#pragma once

#include "fileio/rich/RichFormatCodec.h"
#include "platform/EncodingNumbers.h"
#include "platform/text/ParagraphStyle.h"

#include <QHash>
#include <QStringList>

class HtmlWriter
{
public:
    // The block state of a paragraph that ended with U+2029 instead of a line feed.
    static constexpr int ParagraphSeparatorState = 0x2029;

    explicit HtmlWriter(const QVariantMap &options);
    rich::RichWriteOutcome write(const rich::RichDocument &document);

    // The bytes of the text in the encoding, each character it cannot hold as "&#N;".
    static QByteArray encodeWithReferences(const QString &text, platform::StringEncoding encoding);

private:
    bool allows(const QString &element) const;
    bool isXhtml() const { return allows(QStringLiteral("XML")); }
    bool isTransitional() const { return allows(QStringLiteral("FONT")); }
    QString prologue() const;
    QString head(const rich::RichDocument &document) const;
    QString paragraph(const platform::AttributedString &text, platform::Range range,
                      bool endsWithSeparator);
    QString run(const platform::AttributedString &text, platform::Range range);
    QString runText(QStringView text) const;
    QString styledRun(const platform::Attributes &attributes, const QString &inner);
    QString elementsRun(const platform::Attributes &attributes, QString inner) const;
    QString classFor(QHash<QString, QString> &classes, QStringList &order, const QString &css,
                     QChar prefix);
    QString voidElement(const QString &nameAndAttributes) const;

    QStringList m_excluded;
    platform::StringEncoding m_encoding = platform::StringEncodings::UTF8;
    int m_prefixSpaces = 2;
    QHash<QString, QString> m_paragraphClasses, m_spanClasses;
    QStringList m_paragraphOrder, m_spanOrder; // "p.p1 {…}" rules in order of first use
};
