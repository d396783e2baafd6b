/*
 * Reads the style definitions and flattens each into complete properties, so that lookups by style
 * number need no walk through base styles. parse() takes the default font from the header,
 * collects the raw lists of every slot, and then calls resolve(), which needs them all because a
 * style may be based on a later one. Afterwards paragraph() and character() answer references into
 * the sheet, which must outlive them.
 */
#include "fileio/rich/WordStyleSheet.h"

namespace rich::word {

namespace {
// Style numbers thus end at 4094, and the base 0xFFF names no style and ends a chain.
constexpr int MaximumStyles = 4095;
constexpr int MaximumBaseChain = 16;

// The property lists after the name, each at an even offset of the style.
void readLists(const ByteView &style, qint64 at, int kind, QByteArray *paragraph,
               QByteArray *character)
{
    // A paragraph style has a paragraph list and then a character list; for other kinds the single
    // list is read as character properties.
    const int lists = kind == 1 ? 2 : 1;
    for (int i = 0; i < lists && style.has(at, 2); ++i) {
        const qint64 size = style.u16(at);
        const QByteArray bytes = style.slice(at + 2, size).toByteArray();
        if (kind == 1 && i == 0)
            *paragraph = bytes.mid(2); // after the style number
        else
            *character = bytes;
        at += 2 + size;
        at += at % 2;
    }
}
} // namespace

StyleSheet StyleSheet::parse(const ByteView &table, FcLcb stshf)
{
    StyleSheet sheet;
    if (stshf.lcb < 2)
        return sheet;
    const ByteView stsh = table.view(stshf.fc, stshf.lcb);
    const qint64 headerSize = stsh.u16(0);
    const int count = std::min<int>(stsh.u16(2), MaximumStyles);
    const qint64 baseSize = stsh.u16(4);
    if (headerSize >= 18)
        sheet.m_defaults.fontIndex = stsh.u16(2 + 12);
    QList<Style> styles(count);
    qint64 at = 2 + headerSize;
    for (int i = 0; i < count; ++i) {
        const qint64 size = stsh.u16(at);
        // A slot too short for the fixed part and the name length stays absent but keeps its
        // number, since bases refer to styles by position.
        if (size >= baseSize + 2 && baseSize >= 10) {
            const ByteView style = stsh.view(at + 2, size);
            Style &entry = styles[i];
            entry.present = true;
            // The low 4 bits are the kind and the upper 12 the base: 0x0011 is a paragraph style
            // based on style 1.
            entry.kind = style.u16(2) & 0xF;
            entry.base = style.u16(2) >> 4;
            const qint64 nameLength = style.u16(baseSize);
            // The name is a length word, two bytes per character and a two-byte end: with a fixed
            // part of 10 and 6 characters, the lists start at 26.
            qint64 lists = baseSize + 2 + 2 * nameLength + 2;
            lists += lists % 2;
            readLists(style, lists, entry.kind, &entry.paragraphList, &entry.characterList);
        }
        at += 2 + size;
    }
    sheet.resolve(styles);
    return sheet;
}

void StyleSheet::resolve(const QList<Style> &styles)
{
    m_paragraphs.resize(styles.size());
    m_characters.resize(styles.size());
    for (qsizetype i = 0; i < styles.size(); ++i) {
        QList<int> chain;
        // Prepending puts the root first, so derived styles override it. An absent style has an
        // empty chain and gets the defaults.
        for (int istd = int(i); istd >= 0 && istd < styles.size() && styles[istd].present &&
                                chain.size() < MaximumBaseChain && !chain.contains(istd);
             istd = styles[istd].base)
            chain.prepend(istd);
        ParagraphProperties paragraph;
        CharacterProperties character = m_defaults;
        for (int istd : chain) {
            paragraph.applyAll(styles[istd].paragraphList);
            // The toggles need the base's values while apply() changes character: 0x81 on a bold
            // base gives text that is not bold.
            const CharacterProperties before = character;
            character.applyAll(styles[istd].characterList, before);
        }
        // Set last, since a modifier in the lists may have changed it.
        paragraph.style = int(i);
        m_paragraphs[i] = paragraph;
        m_characters[i] = character;
    }
}

const ParagraphProperties &StyleSheet::paragraph(int istd) const
{
    return istd >= 0 && istd < m_paragraphs.size() ? m_paragraphs[istd] : m_defaultParagraph;
}

const CharacterProperties &StyleSheet::character(int istd) const
{
    return istd >= 0 && istd < m_characters.size() ? m_characters[istd] : m_defaults;
}

} // namespace rich::word
