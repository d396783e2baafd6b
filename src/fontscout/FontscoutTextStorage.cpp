/*
 * Reads and sets the sample's font straight in its QTextDocument, taking the first character as
 * the measure for both family and size.
 */
#include "fontscout/FontscoutTextStorage.h"

#include "fontscout/FontsList.h"

#include <QTextCursor>
#include <QTextDocument>

FontscoutTextStorage::FontscoutTextStorage(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document)
{
}

QString FontscoutTextStorage::fontName() const
{
    return m_document->isEmpty() ? QString() : firstCharacterFont().family();
}

void FontscoutTextStorage::setFontByName(const QString &fontName)
{
    if (m_document->isEmpty() || !FontsList::isInstalled(fontName))
        return;
    QFont font(fontName);
    font.setPointSizeF(firstCharacterFont().pointSizeF());
    QTextCharFormat format;
    // FontPropertiesAll makes the merge replace weight, slant and the other font properties in
    // every run too; colours stay.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    QTextCursor cursor(m_document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

QFont FontscoutTextStorage::firstCharacterFont() const
{
    // A cursor's format is the one of the character before it.
    QTextCursor cursor(m_document);
    // Needs a non-empty text, which both callers check first.
    cursor.setPosition(1);
    return cursor.charFormat().font().resolve(m_document->defaultFont());
}
