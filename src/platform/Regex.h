// Regular expressions over Oniguruma on UTF-16 text: selectable syntaxes, the engine's options,
// a chosen escape character and replacement templates. A bad pattern gives an invalid Regex
// carrying the engine's message; nothing here throws.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct RegexMatch
{
    // Group 0 is the whole match; a group that took no part is {NotFound, 0}.
    QList<Range> groups;

    Range range() const { return groups.value(0, Range{NotFound, 0}); }
    Range group(int index) const { return groups.value(index, Range{NotFound, 0}); }
    QString captured(QStringView text, int index) const;
};

class Regex
{
public:
    // Syntax numbers as stored in the defaults; the find model hands a stored 0 on as Ruby.
    enum Syntax : int {
        Literal = 0,
        PosixBasic = 1,
        PosixExtended = 2,
        Emacs = 3,
        Grep = 4,
        GnuRegex = 5,
        Java = 6,
        Perl = 7,
        Ruby = 8,
        PerlNamedGroups = 9,
        Python = 10,
    };
    static constexpr int SyntaxCount = 11;

    // The engine's own option bits (they are stored as they are in the defaults).
    enum Option : quint32 {
        NoOptions = 0,
        IgnoreCase = 1u << 0,
        Extend = 1u << 1,
        Multiline = 1u << 2, // "." also matches a line break
        SingleLine = 1u << 3,
        FindLongest = 1u << 4,
        FindNotEmpty = 1u << 5,
        NegateSingleLine = 1u << 6,
        DontCaptureGroup = 1u << 7,
        CaptureGroup = 1u << 8,
        NotBeginOfLine = 1u << 9, // the start of the searched range is not a line start
        NotEndOfLine = 1u << 10,  // the end of the searched range is not a line end
    };
    using Options = quint32;

    Regex() = default;
    Regex(QStringView pattern, Options options = NoOptions, Syntax syntax = Ruby,
          QChar escapeCharacter = u'\\');

    bool isValid() const { return m_compiled != nullptr; }
    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }

    QString pattern() const { return m_pattern; }
    Options options() const { return m_options; }
    Syntax syntax() const { return m_syntax; }
    QChar escapeCharacter() const { return m_escape; }
    int groupCount() const;
    int groupNumber(QStringView name) const; // -1 when there is no group of that name

    static QString syntaxName(Syntax syntax);
    // The options a search confined to `range` of `text` needs so that "^" and "$" match at the
    // range's ends only where lines really begin or end (only LF and CR count).
    static Options optionsForRange(QStringView text, Range range, Options options);

    // How a search ended. TooComplex: the engine gave up, because the pattern backtracked far
    // more than the length of the text warrants or ran out of memory; the matches seen are not
    // all there are. Each engine call may take a few retries per character of the text it
    // searches (and a floor for short texts), so a pattern that backtracks catastrophically
    // ends in a fraction of a second instead of running for minutes.
    enum class SearchEnd { Completed, Stopped, TooComplex };
    using StopCheck = std::function<bool()>;
    static constexpr quint64 RetryFloor = 20000;
    static constexpr quint64 RetriesPerCharacter = 4;
    // No limit of the caller's: the usual budget.
    static constexpr quint64 UsualRetryLimit = ~quint64(0);
    // The engine's steps on this thread so far: one each time a search measures a character it
    // moves over (a start position, a "." or class repeat; a literal's search skips some),
    // whether it retries or only reads on (a look-ahead reading to the text end takes no
    // retries, but a step a character). Differences of it measure searches without a clock.
    static quint64 stepsTaken();
    // The retries one engine call may take over `length` characters.
    static quint64 retryBudget(qsizetype length)
    {
        return RetryFloor + RetriesPerCharacter * quint64(length);
    }

    // Every match inside `range` in text order; `visit` returns false to end the walk (which
    // still counts as completed). stopRequested, when given, is asked before each engine call
    // after the first; the engine itself cannot be interrupted inside one call.
    SearchEnd search(QStringView text, Range range,
                     const std::function<bool(const RegexMatch &)> &visit,
                     Options searchOptions = NoOptions, const StopCheck &stopRequested = {}) const;

    // The first match inside `range` (the range is the subject; offsets are of `text`).
    // Search options (NotBeginOfLine, NotEndOfLine) may be added per call. When the engine
    // gives up (too complex) the answer is nullopt and *engineFailed is set.
    std::optional<RegexMatch> firstMatch(QStringView text, Range range,
                                         Options searchOptions = NoOptions,
                                         bool *engineFailed = nullptr) const;
    std::optional<RegexMatch> firstMatch(QStringView text) const;
    // The first match that starts at or after `from` inside `range`; the part of the range
    // before `from` still counts for look-behind and anchors.
    // A retryLimit below the usual budget makes the engine give up (too complex) sooner: a
    // caller that shares one budget among many searches measures them so.
    std::optional<RegexMatch> firstMatchFrom(QStringView text, Range range, qsizetype from,
                                             Options searchOptions = NoOptions,
                                             bool *engineFailed = nullptr,
                                             quint64 retryLimit = UsualRetryLimit) const;
    // search() without a stop check: false when the engine gave up before the end.
    bool enumerateMatches(QStringView text, Range range,
                          const std::function<bool(const RegexMatch &)> &visit,
                          Options searchOptions = NoOptions) const;
    QList<RegexMatch> allMatches(QStringView text, Range range, Options searchOptions = NoOptions,
                                 bool *engineFailed = nullptr) const;
    QList<RegexMatch> allMatches(QStringView text) const;
    // allMatches() of a large text found at once: the range is cut at line starts into pieces
    // searched on threads of their own, each with its own compiled copy of the pattern and the
    // whole range as its subject, so anchors, look-around and matches that run on into the next
    // piece come out as in one walk. The ranges alone spare a record per match.
    QList<RegexMatch> allMatchesAtOnce(QStringView text, Range range,
                                       bool *engineFailed = nullptr) const;
    QList<Range> matchRangesAtOnce(QStringView text, Range range,
                                   bool *engineFailed = nullptr) const;

    // The replacement for one match. Perl, Java and Python syntaxes use $0-$9, ${name} and $$;
    // the others the escape character with 0-9 and k<name>. Everywhere the escape character
    // followed by n, t or r gives LF, tab or CR, and followed by any other character that
    // character itself. nullopt for a template that ends in a lone escape character.
    std::optional<QString> expandTemplate(QStringView replacementTemplate, const RegexMatch &match,
                                          QStringView text) const;

    struct Replacement
    {
        QString text;  // the whole text with the matches in range replaced
        int count = 0; // number of matches replaced; -1 for a bad template
    };
    // The count of a replacement the engine gave up on; the text is then left as it was.
    static constexpr int EngineFailed = -2;
    Replacement replaceAll(QStringView text, Range range, QStringView replacementTemplate,
                           Options searchOptions = NoOptions) const;

private:
    template <class Item>
    QList<Item> matchesAtOnce(QStringView text, Range range, Item (*keep)(const RegexMatch &),
                              bool *engineFailed) const;
    SearchEnd searchFrom(QStringView text, Range range, qsizetype from,
                         const std::function<bool(const RegexMatch &)> &visit,
                         Options searchOptions, const StopCheck &stopRequested,
                         quint64 retryLimit = UsualRetryLimit) const;

    struct Compiled;
    std::shared_ptr<const Compiled> m_compiled;
    QString m_pattern;
    Options m_options = NoOptions;
    Syntax m_syntax = Ruby;
    QChar m_escape = u'\\';
    int m_errorCode = 0;
    QString m_errorMessage;
};

} // namespace platform
