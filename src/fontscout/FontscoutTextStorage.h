// The sample's text as Fontscout's script sees it.
#pragma once

#include <QObject>

class QTextDocument;

class FontscoutTextStorage : public QObject
{
    Q_OBJECT
public:
    FontscoutTextStorage(QTextDocument *document, QObject *parent);

    // The family of the first character's font; "" for an empty text.
    Q_INVOKABLE QString fontName() const;
    // The whole text takes the font at the first character's point size. An empty text, an
    // empty name and a name no installed font has leave the text as it is.
    Q_INVOKABLE void setFontByName(const QString &fontName);

private:
    QFont firstCharacterFont() const;

    QTextDocument *m_document;
};
