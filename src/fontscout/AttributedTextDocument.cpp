/*
 * Turns attributed text into the contents of a QTextDocument. The text is walked one attribute run
 * at a time; each run's attributes become one character format, and the run is cut at paragraph
 * ends, which become document blocks.
 */
#include "fontscout/AttributedTextDocument.h"

#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

namespace attributedtextdocument {

namespace {

// Attributes that are missing leave their property unset, so the document's own defaults show
// through. The type check on the font matters: converting a missing value would give a default
// QFont and set it explicitly.
QTextCharFormat formatOf(const platform::Attributes &attributes)
{
    QTextCharFormat format;
    const QVariant font = attributes.value(platform::FontAttributeName);
    if (font.typeId() == QMetaType::QFont)
        format.setFont(font.value<QFont>());
    if (const QColor color =
            attributes.value(platform::ForegroundColorAttributeName).value<QColor>();
        color.isValid()) {
        format.setForeground(color);
    }
    if (const QColor color =
            attributes.value(platform::BackgroundColorAttributeName).value<QColor>();
        color.isValid()) {
        format.setBackground(color);
    }
    // Any style number other than 0 counts, so different line styles all become a plain underline
    // or strikeout.
    format.setFontUnderline(attributes.value(platform::UnderlineStyleAttributeName).toInt() != 0);
    format.setFontStrikeOut(attributes.value(platform::StrikethroughStyleAttributeName).toInt() !=
                            0);
    return format;
}

bool endsParagraph(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator;
}

} // namespace

void fill(QTextDocument *document, const platform::AttributedString &text)
{
    document->clear();
    QTextCursor cursor(document);
    const QString &string = text.string();
    qsizetype index = 0;
    while (index < text.length()) {
        platform::Range run;
        const QTextCharFormat format = formatOf(text.attributesAt(index, &run));
        // Keeps the end within the text and at least one character ahead, so the loop advances
        // even on an empty run: at index 4, a run end of 0 becomes 5.
        const qsizetype end = std::clamp(run.end(), index + 1, text.length());
        qsizetype start = index;
        for (; index < end; ++index) {
            if (!endsParagraph(string[index]))
                continue;
            cursor.insertText(string.mid(start, index - start), format);
            // The paragraph character itself is not inserted: "ab\ncd" becomes "ab", a new block,
            // "cd". Passing the format to the block gives an empty paragraph the run's font too.
            cursor.insertBlock(QTextBlockFormat(), format);
            start = index + 1;
        }
        cursor.insertText(string.mid(start, end - start), format);
    }
}

} // namespace attributedtextdocument
