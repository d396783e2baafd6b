/*
 * Picks out the words of a text that a dictionary can judge, using nothing but the characters
 * passed in. One scan cuts the text into runs of word characters, then drops runs whose length,
 * neighbours or capitals suggest something other than a plain word. Two helpers use the same
 * character tests to grow a range to whole words and to step back from a position to the start of
 * its word. Positions and lengths count UTF-16 units, and no state is kept between calls.
 */
#include "platform/text/SpellingWords.h"

#include <QChar>

namespace platform::spelling {

namespace {

// Counted in UTF-16 units: a run of 64 can still be judged, one of 65 is skipped.
constexpr qsizetype longestWord = 64;

bool isUnspacedScript(char32_t character)
{
    // These characters end a run rather than spoil it: in "wordは" the Latin part is still found as
    // a word of its own.
    switch (QChar::script(character)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_Tibetan:
        return true;
    default:
        // Full-width Latin letters belong to Japanese text.
        return character >= 0xFF00 && character <= 0xFFEF;
    }
}

// Characters that make the word next to them part of a name, a number or a path.
bool joinsIdentifiers(QChar character)
{
    return character.isDigit() || character == QLatin1Char('_') || character == QLatin1Char('/') ||
           character == QLatin1Char('\\') || character == QLatin1Char('@') ||
           character == QLatin1Char('#') || character == QLatin1Char('$') ||
           character == QLatin1Char('%') || character == QLatin1Char('&') ||
           character == QLatin1Char('=') || character == QLatin1Char('<') ||
           character == QLatin1Char('>');
}

char32_t at(QStringView text, qsizetype index)
{
    const QChar unit = text[index];
    // Half of a surrogate pair becomes U+FFFD, which is no letter, so characters outside the basic
    // plane separate words. The index must lie inside text.
    return unit.isSurrogate() ? 0xFFFD : unit.unicode();
}

bool isInWord(QStringView text, qsizetype index)
{
    if (isWordCharacter(at(text, index)))
        return true;
    // An apostrophe counts only between two letters ("don't", not "'quoted'").
    return isApostrophe(at(text, index)) && index > 0 && index + 1 < text.size() &&
           isWordCharacter(at(text, index - 1)) && isWordCharacter(at(text, index + 1));
}

// camelCase and MixedCase words are names, not words.
bool looksLikeAName(QStringView word)
{
    // Only a capital after a small letter counts: "fooBar" is a name, while "Hello", "NASA" and
    // "HTTPServer" are not, since their capitals all come first.
    bool lowerSeen = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i].isLower())
            lowerSeen = true;
        else if (word[i].isUpper() && lowerSeen)
            return true;
    }
    return false;
}

bool isCheckable(QStringView text, Range word)
{
    // Single letters are left alone.
    if (word.length < 2 || word.length > longestWord)
        return false;
    // The edges of the text act as spaces, so a word there is not rejected for lack of a
    // neighbour.
    const QChar before = word.location > 0 ? text[word.location - 1] : QChar(u' ');
    const QChar after = word.end() < text.size() ? text[word.end()] : QChar(u' ');
    if (joinsIdentifiers(before) || joinsIdentifiers(after))
        return false;
    // "example.com", "file.txt": a dot joined to a letter on either side.
    if (before == QLatin1Char('.') && word.location > 1 &&
        text[word.location - 2].isLetterOrNumber())
        return false;
    // In "done. Next" a space follows the dot, so "done" is still judged.
    if (after == QLatin1Char('.') && word.end() + 1 < text.size() &&
        text[word.end() + 1].isLetterOrNumber())
        return false;
    return !looksLikeAName(text.mid(word.location, word.length));
}

} // namespace

bool isWordCharacter(char32_t character)
{
    const QChar::Category category = QChar::category(character);
    // Relies on Qt numbering the letter categories in one block and the mark categories in
    // another. Marks count so that an accent stored as its own character does not split the word.
    const bool letter = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
    const bool mark = category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
    return (letter || mark) && !isUnspacedScript(character);
}

bool isApostrophe(char32_t character)
{
    return character == U'\'' || character == 0x2019;
}

QVector<Range> checkableWords(QStringView text)
{
    QVector<Range> words;
    qsizetype index = 0;
    const qsizetype size = text.size();
    while (index < size) {
        // A run starts only at a letter or mark, so an opening quote is passed over.
        if (!isWordCharacter(at(text, index))) {
            ++index;
            continue;
        }
        const qsizetype start = index;
        // The first character has just passed the test, so index moves on at least once. "don't
        // go_on" yields only {0, 5}: "go" and "on" both touch the underscore.
        while (index < size && isInWord(text, index))
            ++index;
        const Range word{start, index - start};
        if (isCheckable(text, word))
            words.append(word);
    }
    return words;
}

Range extendToWordBoundaries(QStringView text, Range range, qsizetype limit)
{
    // A range outside the text is pulled to its nearest edge first, so the reads below stay in
    // bounds.
    qsizetype start = std::clamp<qsizetype>(range.location, 0, text.size());
    qsizetype end = std::clamp<qsizetype>(range.end(), start, text.size());
    const qsizetype lowest = std::max<qsizetype>(0, start - limit);
    // Takes apostrophes even at a word's edge, which is simpler than isInWord() and may only make
    // the range larger. In "say don't" the range {8, 1} grows back over the apostrophe to {4, 5}.
    while (start > lowest &&
           (isWordCharacter(at(text, start - 1)) || isApostrophe(at(text, start - 1))))
        --start;
    const qsizetype highest = std::min(text.size(), end + limit);
    while (end < highest && (isWordCharacter(at(text, end)) || isApostrophe(at(text, end))))
        ++end;
    return Range{start, end - start};
}

Range wordEndingAt(QStringView text, qsizetype end, qsizetype limit)
{
    // Position end itself is not part of the word, so the unit before it must be a word character;
    // right after a closing apostrophe the answer is empty.
    if (end <= 0 || end > text.size() || !isWordCharacter(at(text, end - 1)))
        return Range{end, 0};
    qsizetype start = end;
    // Bounds the walk back, so a very long run costs no more than limit steps.
    const qsizetype lowest = std::max<qsizetype>(0, end - limit);
    while (start > lowest && isInWord(text, start - 1))
        --start;
    return Range{start, end - start};
}

} // namespace platform::spelling
