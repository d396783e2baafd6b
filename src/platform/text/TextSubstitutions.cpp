/*
 * Works out typing and clipboard adjustments from plain strings and ranges, keeping nothing
 * between calls but constant character lists. The caret functions look backwards from the caret
 * and return a character or a range counted inside the text passed in, which the caller must map
 * to its own positions. The typo helpers compare whole words, while the insertion and deletion
 * helpers judge by the characters at the edges of the edit.
 */
#include "platform/text/TextSubstitutions.h"

#include "platform/text/SpellingWords.h"

namespace platform::substitutions {

namespace {
bool opensAQuote(QChar previous)
{
    if (previous.isNull() || previous.isSpace())
        return true;
    static const QString openers = QStringLiteral("([{<\u201C\u2018\u00AB\u2039\u2014\u2013-/");
    return openers.contains(previous);
}
} // namespace

QChar smartQuote(QChar typed, QChar previous)
{
    const bool opening = opensAQuote(previous);
    if (typed == QLatin1Char('"'))
        return QChar(opening ? 0x201C : 0x201D);
    if (typed == QLatin1Char('\''))
        return QChar(opening ? 0x2018 : 0x2019);
    return typed;
}

std::optional<Range> doubleHyphenAtEnd(QStringView before)
{
    const qsizetype size = before.size();
    if (size < 2 || before[size - 1] != QLatin1Char('-') || before[size - 2] != QLatin1Char('-'))
        return std::nullopt;
    if (size >= 3 && before[size - 3] == QLatin1Char('-'))
        return std::nullopt; // "---" is a rule the user is drawing
    return Range{size - 2, 2};
}

QVector<TextReplacement> standardReplacements()
{
    return {{QStringLiteral("(c)"), QStringLiteral("\u00A9")},
            {QStringLiteral("(r)"), QStringLiteral("\u00AE")},
            {QStringLiteral("(tm)"), QStringLiteral("\u2122")}};
}

std::optional<Substitution> textReplacementAtEnd(QStringView before,
                                                 const QVector<TextReplacement> &table)
{
    std::optional<Substitution> best;
    for (const TextReplacement &entry : table) {
        if (entry.replace.isEmpty() || !before.endsWith(entry.replace))
            continue;
        const qsizetype start = before.size() - entry.replace.size();
        // "(c)" after "abc" is no replacement: an entry starts a word.
        if (start > 0 && spelling::isWordCharacter(before[start - 1].unicode()) &&
            spelling::isWordCharacter(entry.replace.front().unicode()))
            continue;
        // The longest match wins whatever the order of the table; between entries of equal length
        // the earlier one stays.
        if (!best || entry.replace.size() > best->range.length)
            best = Substitution{Range{start, entry.replace.size()}, entry.with};
    }
    return best;
}

bool isSingleTypo(QStringView word, QStringView guess)
{
    const QString a = word.toString().toLower();
    const QString b = guess.toString().toLower();
    if (a == b || std::abs(a.size() - b.size()) > 1)
        return false;
    // The index stops at the first difference and the tails after it decide. "teh" and "the" part
    // at 1: the tails "h" and "e" differ, but the letters at 1 and 2 are crossed and nothing
    // follows, so it is a swap.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size()) {
        if (a.mid(i + 1) == b.mid(i + 1))
            return true; // one letter changed
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.mid(i + 2) == b.mid(i + 2); // two swapped
    }
    // Only the longer word skips a letter here: "helo" and "hello" part at 3, and "o" equals what
    // follows position 3 of "hello".
    return a.size() > b.size() ? a.mid(i + 1) == b.mid(i) : a.mid(i) == b.mid(i + 1);
}

QString inCaseOf(QStringView word, const QString &guess)
{
    if (word.isEmpty() || guess.isEmpty())
        return guess;
    // A lone capital does not count as all upper case, so "I" capitalises just the first letter of
    // the guess. Digits and signs do not speak against upper case.
    bool allUpper = word.size() > 1;
    for (QChar c : word)
        allUpper = allUpper && !c.isLower();
    if (allUpper)
        return guess.toUpper();
    if (word.front().isUpper())
        return guess.front().toUpper() + guess.mid(1);
    return guess;
}

namespace {
bool isLetter(QChar character)
{
    return !character.isNull() &&
           (spelling::isWordCharacter(character.unicode()) || character.isDigit());
}

bool closesAPhrase(QChar character)
{
    static const QString closers = QStringLiteral(".,;:!?)]}\"'\u201D\u2019");
    return character.isNull() || character == QLatin1Char('\n') || character == QLatin1Char(' ') ||
           closers.contains(character);
}

bool opensAPhrase(QChar character)
{
    static const QString openers = QStringLiteral("([{\"'\u201C\u2018");
    return character.isNull() || character == QLatin1Char('\n') || openers.contains(character);
}
} // namespace

QString smartInsertion(QChar before, const QString &text, QChar after)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    if (isLetter(before) && isLetter(text.front()))
        result.prepend(QLatin1Char(' '));
    if (isLetter(after) && isLetter(text.back()))
        result.append(QLatin1Char(' '));
    return result;
}

Range smartDeletion(Range range, Neighbours around)
{
    if (range.isEmpty() || !isLetter(around.first) || !isLetter(around.last) ||
        isLetter(around.before) || isLetter(around.after))
        return range; // not whole words
    // Of two surrounding spaces the one before goes: cutting "two" from "one two three" turns {4,
    // 3} into {3, 4} and leaves "one three".
    if (around.before == QLatin1Char(' ') && closesAPhrase(around.after))
        return Range{range.location - 1, range.length + 1};
    // At the start of a text or line there is no space before, so the one after goes: cutting
    // "one" from "one two" gives {0, 4}.
    if (around.after == QLatin1Char(' ') && opensAPhrase(around.before))
        return Range{range.location, range.length + 1};
    return range;
}

} // namespace platform::substitutions
