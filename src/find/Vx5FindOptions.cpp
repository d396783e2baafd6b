/*
 * Derives usable settings and display data from stored numbers and the option word, keeping no
 * state of its own. Out-of-range settings fall back to a default instead of failing.
 */
#include "find/Vx5FindOptions.h"

#include "find/FindPanelText.h"
#include "platform/Localization.h"

platform::Regex::Syntax effectiveSyntax(qint64 storedSyntax)
{
    // The range check comes before the cast, so no number outside the enumeration reaches the
    // engine.
    if (storedSyntax <= 0 || storedSyntax >= platform::Regex::SyntaxCount)
        return platform::Regex::Ruby;
    return platform::Regex::Syntax(storedSyntax);
}

QChar effectiveEscapeCharacter(quint32 storedCode)
{
    // Only the low 16 bits count: 0x10041 gives 'A', and 0x10000 gives 0 and so the backslash.
    // Half a surrogate pair is no character by itself.
    const QChar character(char16_t(storedCode & 0xFFFF));
    if (character.isNull() || character.isSurrogate())
        return u'\\';
    return character;
}

Vx5FindTitles findTitlesForOptionWord(unsigned word, bool multiFile)
{
    Vx5FindTitles titles;
    titles.findNext = findPanelText(word & FindOption::Backward ? "Find Previous" : "Find Next");
    // Multi-file mode outranks WholeText, while the find-next title depends on Backward alone.
    if (multiFile) {
        titles.findAll = findPanelText("Multi-File Find");
        titles.replaceAll = findPanelText("Multi-File Replace");
    } else if (word & FindOption::WholeText) {
        titles.findAll = findPanelText("Find All in Document");
        titles.replaceAll = findPanelText("Replace All in Document");
    } else {
        titles.findAll = findPanelText("Find All in Selection");
        titles.replaceAll = findPanelText("Replace All in Selection");
    }
    return titles;
}

QVariantMap sharedOptionsForOptionWord(unsigned word)
{
    // WordStart wins if both word bits are set, so 0x30 gives 1, not 2.
    const int substringMatch = word & FindOption::WordStart   ? 1
                               : word & FindOption::WholeWord ? 2
                                                              : 0;
    return {
        {kSharedCaseInsensitiveKey, bool(word & FindOption::IgnoreCase)},
        {kSharedSubstringMatchKey, substringMatch},
        {kSharedSyntaxKey,
         word & FindOption::RegularExpression ? kSharedSyntaxSimple : kSharedSyntaxNone},
    };
}

QString regExpTooComplexMessage()
{
    return platform::localizedString(
        QStringLiteral("FindPanel"),
        QStringLiteral("Regular expression too complex for this text."));
}
