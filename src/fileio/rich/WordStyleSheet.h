// The style sheet of a Word 97 file: each style's paragraph and character properties, built
// on its base style (chains are bounded, so a loop ends).
#pragma once

#include "fileio/rich/WordBytes.h"
#include "fileio/rich/WordFib.h"
#include "fileio/rich/WordProperties.h"

#include <QList>

namespace rich::word {

class StyleSheet
{
public:
    static StyleSheet parse(const ByteView &table, FcLcb stshf);

    // Resolved properties of a style; the defaults for an empty or unknown one.
    const ParagraphProperties &paragraph(int istd) const;
    const CharacterProperties &character(int istd) const;
    CharacterProperties defaults() const { return m_defaults; }

private:
    struct Style
    {
        bool present = false;
        int kind = 1; // 1 paragraph, 2 character
        int base = 0xFFF;
        QByteArray paragraphList;
        QByteArray characterList;
    };
    void resolve(const QList<Style> &styles);

    CharacterProperties m_defaults;
    ParagraphProperties m_defaultParagraph;
    QList<ParagraphProperties> m_paragraphs;
    QList<CharacterProperties> m_characters;
};

} // namespace rich::word
