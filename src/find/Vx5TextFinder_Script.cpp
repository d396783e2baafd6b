// Entries through which scripts and other parts of the editor find and replace with settings of
// their own, leaving the user's as they were.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "find/Vx5TextFinder_UnrecordedStrings.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

using platform::Range;
using platform::Regex;

namespace {
constexpr quint32 kScriptBackslash = '\\';

// IgnoreCase is the one bit carried over from the option word; NegateSingleLine is set whatever
// the word holds.
Regex::Options scriptRegExpOptions(unsigned optionWord)
{
    Regex::Options options = Regex::NegateSingleLine;
    if (optionWord & FindOption::IgnoreCase)
        options |= Regex::IgnoreCase;
    return options;
}
} // namespace

// Fills in syntax 0 and a backslash as escape character, so entries that pass only an option word
// do not depend on the user's syntax or escape setting.
Vx5TextFinder::ScriptScope::ScriptScope(Vx5TextFinder &finder, Vx5Document *document,
                                        unsigned optionWord, std::optional<bool> record)
    : ScriptScope(finder, document, optionWord, scriptRegExpOptions(optionWord), 0,
                  kScriptBackslash, record)
{
}

Vx5TextFinder::ScriptScope::ScriptScope(Vx5TextFinder &finder, Vx5Document *document,
                                        unsigned optionWord, Regex::Options regExpOptions,
                                        qint64 syntax, quint32 escapeCode,
                                        std::optional<bool> record)
    : m_finder(finder)
{
    if (record)
        finder.m_recordHistory = *record;
    finder.m_documentForScriptCommand = document;
    finder.getFindConditions();
    // Saved after getFindConditions has run, so the destructor puts back what the finder holds
    // after that call, not what it held before it.
    m_savedOptions = finder.m_findOptions;
    m_savedRegExpOptions = finder.m_regExpOptions;
    m_savedSyntax = finder.m_regExpSyntax;
    m_savedEscapeCode = finder.m_regEscapeChar;
    finder.m_findOptions = optionWord;
    finder.m_regExpOptions = regExpOptions;
    // The bit is only added here: a caller that passes IgnoreCase in regExpOptions keeps it even
    // when the option word lacks it.
    if (optionWord & FindOption::IgnoreCase)
        finder.m_regExpOptions |= Regex::IgnoreCase;
    finder.m_regExpSyntax = syntax;
    finder.m_regEscapeChar = escapeCode;
    // The fields keep the full values while the setters get narrowed ones: the low 16 bits of the
    // escape code, and a syntax held between -1 and SyntaxCount, so that -5 arrives as -1.
    finder.setEscapeCharacter(char16_t(escapeCode & 0xFFFF));
    finder.setSyntax(int(std::clamp<qint64>(syntax, -1, Regex::SyntaxCount)));
}

// Restores each field together with its setter, so that the two agree again. The document pointer
// and the history flag are not saved: they go to null and true.
Vx5TextFinder::ScriptScope::~ScriptScope()
{
    m_finder.m_documentForScriptCommand = nullptr;
    m_finder.m_regExpOptions = m_savedRegExpOptions;
    m_finder.m_regExpSyntax = m_savedSyntax;
    m_finder.m_regEscapeChar = m_savedEscapeCode;
    m_finder.setEscapeCharacter(char16_t(m_savedEscapeCode & 0xFFFF));
    m_finder.setSyntax(int(std::clamp<qint64>(m_savedSyntax, -1, Regex::SyntaxCount)));
    m_finder.m_findOptions = m_savedOptions;
    m_finder.m_recordHistory = true;
}

bool Vx5TextFinder::find(const QString &string, unsigned option, bool fromTop, bool record,
                         Vx5Document *document)
{
    // Declared before the scope, so it copies the strings before getFindConditions runs and, being
    // destroyed last, puts them back after the options are restored.
    UnrecordedStrings strings(*this, record);
    const ScriptScope scope(*this, document, option, record);
    strings.setFindString(string);
    Vx5TextView *view = textObjectToSearchIn();
    if (fromTop && view)
        view->setSelectedRange(Range{0, 0});
    return find(!(option & FindOption::Backward));
}

bool Vx5TextFinder::replace(const QString &findString, const QString &replaceString,
                            unsigned option, bool record, Vx5Document *document, bool scroll)
{
    Range selected;
    qsizetype lengthBefore = 0;
    bool replaced = false;
    {
        // The inner block ends both guards, so the user's strings and options are back before the
        // selection is adjusted below.
        UnrecordedStrings strings(*this, record);
        const ScriptScope scope(*this, document, option, record);
        strings.setFind(findString, replaceString);
        Vx5TextView *view = textObjectToSearchIn();
        selected = view ? view->selectedRange() : Range{};
        lengthBefore = view && view->textStorage() ? view->textStorage()->length() : 0;
        replaced = option & FindOption::RegularExpression ? regExpReplace() : simpleReplace();
    }
    Vx5TextView *view =
        document && document->splitView() ? document->splitView()->focusTextView() : nullptr;
    if (view && view->textStorage()) {
        // The change in text length is taken as the change in the selection's length. With {10, 3}
        // selected and the text going from 100 to 102 characters, the new selection is {10, 5}; a
        // negative length becomes 0.
        const qsizetype grown = view->textStorage()->length() - lengthBefore;
        const Range range{selected.location, std::max<qsizetype>(0, selected.length + grown)};
        view->setSelectedRangeClamped(range);
        if (scroll)
            view->scrollRangeToVisible(view->selectedRange());
    }
    return replaced;
}
