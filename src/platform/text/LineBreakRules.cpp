#include "platform/text/LineBreakRules.h"

#include <QChar>
#include <QList>

#include <algorithm>

namespace platform {

CharacterSet::CharacterSet(const QString &characters)
{
    for (char32_t c : characters.toUcs4())
        m_members.push_back(c);
    std::sort(m_members.begin(), m_members.end());
    m_members.erase(std::unique(m_members.begin(), m_members.end()), m_members.end());
}

bool CharacterSet::contains(char32_t character) const
{
    return std::binary_search(m_members.begin(), m_members.end(), character);
}

namespace {

// Latin, Greek, Cyrillic, Armenian, Hebrew and the symbols among them.
bool isBelowArabic(char16_t c)
{
    return c < 0x0600;
}

// Latin words are walked back over as a whole: their letters, digits and "_".
bool isWordCharacter(char16_t c)
{
    return isBelowArabic(c) && (c == u'_' || QChar(c).isLetterOrNumber());
}

// The start of the word that ends just before `end`, not before the line start.
qsizetype startOfWordEndingAt(QStringView text, qsizetype end, qsizetype lineStart)
{
    qsizetype i = end;
    while (i > lineStart && isWordCharacter(text[i - 1].unicode()))
        --i;
    return i;
}

// Under the rules a line keeps its last cell free: an ordinary break carries the character that
// would fill it to the next line; only a character that hangs, or one the end-kinsoku option
// pulls back, takes that cell. So e is where the line would end at full width.
qsizetype japaneseRulesBreak(QStringView text, qsizetype lineStart, qsizetype natural,
                             qsizetype opportunity, const LineBreakRules &rules)
{
    // A word-break opportunity before Latin text is taken as it stands.
    if (opportunity > lineStart && opportunity <= natural && opportunity < text.size() &&
        isBelowArabic(text[opportunity].unicode()))
        return opportunity;

    const qsizetype e = natural;
    const char16_t carried = text[e - 1].unicode(); // the character in the last cell
    if (rules.hanging.contains(carried) || carried == 0x3000 || carried == 0x0020)
        return e;
    if (isBelowArabic(carried)) {
        const qsizetype wordStart = startOfWordEndingAt(text, e, lineStart);
        // A word filling the whole line cannot move down; it is broken where the line is full.
        return wordStart > lineStart ? wordStart : e;
    }
    if (rules.mayNotBeginLine.contains(carried))
        return e - 2;
    if (e - 2 < lineStart)
        return e - 1;
    const char16_t last = text[e - 2].unicode(); // would end this line
    if (rules.mayNotEndLine.contains(last))
        return rules.pullNextOntoLine ? e : e - 2;
    if (rules.inseparable.contains(last) && rules.inseparable.contains(carried))
        return e - 2;
    return e - 1;
}

// Keeps a break inside the paragraph, after at least one character, off a surrogate pair.
qsizetype clampedBreak(QStringView text, qsizetype lineStart, qsizetype position)
{
    const qsizetype length = text.size();
    position = std::clamp(position, lineStart + 1, length);
    if (position < length && text[position].isLowSurrogate() &&
        text[position - 1].isHighSurrogate())
        position = position - 1 > lineStart ? position - 1 : position + 1;
    return std::min(position, length);
}

} // namespace

qsizetype chooseLineBreak(QStringView paragraph, qsizetype lineStart, qsizetype natural,
                          qsizetype opportunity, const LineBreakRules &rules)
{
    const qsizetype length = paragraph.size();
    if (lineStart < 0 || lineStart >= length)
        return length;
    if (natural <= lineStart || natural >= length)
        return clampedBreak(paragraph, lineStart, natural);

    qsizetype position = natural;
    switch (rules.mode) {
    case LineBreakMode::WordWrap:
        position = opportunity > lineStart && opportunity <= natural ? opportunity : natural;
        break;
    case LineBreakMode::AnyCharacter:
        position = natural;
        break;
    case LineBreakMode::JapaneseRules:
        position = japaneseRulesBreak(paragraph, lineStart, natural, opportunity, rules);
        break;
    }
    return clampedBreak(paragraph, lineStart, position);
}

qsizetype chooseLastLineBreak(QStringView paragraph, qsizetype lineStart, qsizetype opportunity,
                              const LineBreakRules &rules)
{
    const qsizetype length = paragraph.size();
    if (rules.mode != LineBreakMode::JapaneseRules || lineStart < 0 || lineStart + 1 >= length)
        return length;
    return clampedBreak(paragraph, lineStart,
                        japaneseRulesBreak(paragraph, lineStart, length, opportunity, rules));
}

} // namespace platform
