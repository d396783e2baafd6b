/*
 * Searches UTF-16 text with Oniguruma and builds replacements from the matches. The constructor
 * compiles the pattern, and each search then runs through searchFrom, which calls the engine in a
 * loop, turns its byte offsets into text ranges and hands every match to a visitor. Finding the
 * first match, collecting all and replacing are visitors on that loop, while matchesAtOnce runs it
 * on several threads and joins the pieces in text order. Retry limits bound each engine call, and
 * hitting one is reported apart from finding nothing.
 */
#include "platform/Regex.h"

#include <QtEndian>

#include <oniguruma.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Subjects and patterns are handed to the engine as QString's own UTF-16 units.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "Regex passes QString data as UTF-16LE");

// Options reach the engine untranslated, so each flag must have the engine's own value; a
// difference stops the build.
static_assert(Regex::IgnoreCase == ONIG_OPTION_IGNORECASE);
static_assert(Regex::Extend == ONIG_OPTION_EXTEND);
static_assert(Regex::Multiline == ONIG_OPTION_MULTILINE);
static_assert(Regex::SingleLine == ONIG_OPTION_SINGLELINE);
static_assert(Regex::FindLongest == ONIG_OPTION_FIND_LONGEST);
static_assert(Regex::FindNotEmpty == ONIG_OPTION_FIND_NOT_EMPTY);
static_assert(Regex::NegateSingleLine == ONIG_OPTION_NEGATE_SINGLELINE);
static_assert(Regex::DontCaptureGroup == ONIG_OPTION_DONT_CAPTURE_GROUP);
static_assert(Regex::CaptureGroup == ONIG_OPTION_CAPTURE_GROUP);
static_assert(Regex::NotBeginOfLine == ONIG_OPTION_NOTBOL);
static_assert(Regex::NotEndOfLine == ONIG_OPTION_NOTEOL);

namespace {

// These two describe the text around a subject, not the pattern: the constructor strips them
// before compiling, and searchFrom passes nothing else.
constexpr Regex::Options SearchOptionMask = Regex::NotBeginOfLine | Regex::NotEndOfLine;

// Initial-exec: the library is loaded with the program, and the count is taken at every step,
// too often for a call to find the thread's block.
[[gnu::tls_model("initial-exec")]] thread_local quint64 stepsOfThisThread = 0;

int countedCharacterLength(const OnigUChar *p)
{
    ++stepsOfThisThread;
    return OnigEncodingUTF16_LE.mbc_enc_len(p);
}

// UTF-16LE as the engine knows it, but counting the engine's steps: it measures every
// character it moves over (the search loop's start positions, "." and class repeats, skips
// between candidates) through this function.
OnigEncoding countingEncoding()
{
    // Static because a regex keeps the encoding's address for as long as it lives.
    static OnigEncodingType counting = [] {
        OnigEncodingType encoding = OnigEncodingUTF16_LE;
        encoding.mbc_enc_len = &countedCharacterLength;
        return encoding;
    }();
    return &counting;
}

void initialiseEngineOnce()
{
    // Constructors may run on several threads at once; call_once makes the others wait until the
    // engine is ready.
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_UTF16_LE, countingEncoding()};
        onig_initialize(encodings, 2);
    });
}

const OnigSyntaxType *baseSyntax(Regex::Syntax syntax)
{
    switch (syntax) {
    case Regex::Literal:
        return ONIG_SYNTAX_ASIS;
    case Regex::PosixBasic:
        return ONIG_SYNTAX_POSIX_BASIC;
    case Regex::PosixExtended:
        return ONIG_SYNTAX_POSIX_EXTENDED;
    case Regex::Emacs:
        return ONIG_SYNTAX_EMACS;
    case Regex::Grep:
        return ONIG_SYNTAX_GREP;
    case Regex::GnuRegex:
        return ONIG_SYNTAX_GNU_REGEX;
    case Regex::Java:
        return ONIG_SYNTAX_JAVA;
    case Regex::Perl:
        return ONIG_SYNTAX_PERL;
    case Regex::Ruby:
        return ONIG_SYNTAX_RUBY;
    case Regex::PerlNamedGroups:
        return ONIG_SYNTAX_PERL_NG;
    case Regex::Python:
        return ONIG_SYNTAX_PYTHON;
    }
    return ONIG_SYNTAX_RUBY;
}

const OnigUChar *bytesOf(const QChar *units)
{
    return reinterpret_cast<const OnigUChar *>(units);
}

// Just LF and CR count: a range that follows U+2028 is taken to start inside a line.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

struct RegionDeleter
{
    void operator()(OnigRegion *region) const { onig_region_free(region, 1); }
};
using RegionPtr = std::unique_ptr<OnigRegion, RegionDeleter>;

struct MatchParamDeleter
{
    void operator()(OnigMatchParam *param) const { onig_free_match_param(param); }
};
using MatchParamPtr = std::unique_ptr<OnigMatchParam, MatchParamDeleter>;

// The retries one engine call may take over `length` characters, or fewer when the caller
// asks. The engine's own default (no limit in a search, ten million at one position) lets a
// pattern such as a*a*[^a]a run for minutes over a few thousand characters.
unsigned long retryLimitOf(qsizetype length, quint64 callerLimit)
{
    return static_cast<unsigned long>(std::min(Regex::retryBudget(length), callerLimit));
}

Range clamped(Range range, qsizetype textLength)
{
    // The start is settled first, then the length is cut to what is left: in a text of 10 units
    // {8, 5} becomes {8, 2} and {NotFound, 0} becomes {10, 0}.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, textLength);
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, textLength - start);
    return {start, length};
}

// Below two pieces of this size a text is searched in one walk.
constexpr qsizetype SmallestPiece = qsizetype(1) << 18;

// Where each piece begins: the range's start, then the line start after each even cut.
std::vector<qsizetype> pieceStarts(QStringView text, Range range)
{
    // hardware_concurrency may return 0, hence the floor of 1. With 8 threads and 1,000,000 units,
    // 1,000,000 / 262,144 gives 3 pieces, cut near 333,333 and 666,666.
    const qsizetype wanted = std::min<qsizetype>(std::max(1u, std::thread::hardware_concurrency()),
                                                 range.length / SmallestPiece);
    std::vector<qsizetype> starts{range.location};
    for (qsizetype i = 1; i < wanted; ++i) {
        const qsizetype cut = range.location + range.length * i / wanted;
        const qsizetype lineFeed = text.first(range.end()).indexOf(u'\n', cut);
        // Two cuts in one long line lead to the same line start, and the second is dropped, so the
        // starts rise strictly. Text without line feeds stays one piece.
        if (lineFeed >= 0 && lineFeed + 1 < range.end() && lineFeed + 1 > starts.back())
            starts.push_back(lineFeed + 1);
    }
    return starts;
}

// Where a walk takes up the search after `match` (past an empty match by one character).
qsizetype resumeAfter(QStringView text, Range range, Range match)
{
    // Must step just as the end of searchFrom's loop does, or the joined pieces would differ from
    // one walk. After an empty match at the range's end the result is end + 1.
    qsizetype position = match.end();
    if (match.length == 0) {
        const bool pair = position + 1 < range.end() && text[position].isHighSurrogate() &&
                          text[position + 1].isLowSurrogate();
        position += pair ? 2 : 1;
    }
    return position;
}

Range wholeMatch(const RegexMatch &match)
{
    return match.range();
}

RegexMatch sameMatch(const RegexMatch &match)
{
    return match;
}

} // namespace

struct Regex::Compiled
{
    OnigSyntaxType syntax; // the engine keeps a pointer to it for the regex's life
    regex_t *regex = nullptr;

    ~Compiled()
    {
        if (regex)
            onig_free(regex);
    }
};

QString RegexMatch::captured(QStringView text, int index) const
{
    // Ranges count from the start of the text, not of the searched range, so text must be the
    // whole text the search was given.
    const Range r = group(index);
    if (r.location == NotFound || r.end() > text.size())
        return QString();
    return text.mid(r.location, r.length).toString();
}

Regex::Regex(QStringView pattern, Options options, Syntax syntax, QChar escapeCharacter)
    : m_pattern(pattern.toString()), m_options(options), m_syntax(syntax), m_escape(escapeCharacter)
{
    initialiseEngineOnce();
    // m_syntax changes too, because expandTemplate picks its template style from it.
    if (syntax < 0 || syntax >= SyntaxCount)
        m_syntax = syntax = Ruby;
    auto compiled = std::make_shared<Compiled>();
    // A copy for this regex alone, since onig_set_meta_char writes into it; a change to the
    // engine's shared syntax would reach other patterns.
    onig_copy_syntax(&compiled->syntax, const_cast<OnigSyntaxType *>(baseSyntax(syntax)));
    if (escapeCharacter != u'\\')
        onig_set_meta_char(&compiled->syntax, ONIG_META_CHAR_ESCAPE, escapeCharacter.unicode());
    OnigErrorInfo info{};
    const QChar *units = m_pattern.constData();
    const int status =
        onig_new(&compiled->regex, bytesOf(units), bytesOf(units + m_pattern.size()),
                 options & ~SearchOptionMask, countingEncoding(), &compiled->syntax, &info);
    if (status != ONIG_NORMAL) {
        // Keeps the destructor from freeing a regex that was never completed.
        compiled->regex = nullptr;
        OnigUChar message[ONIG_MAX_ERROR_MESSAGE_LEN + 1] = {};
        onig_error_code_to_str(message, status, &info);
        m_errorCode = status;
        m_errorMessage = QString::fromUtf8(reinterpret_cast<const char *>(message));
        return;
    }
    m_compiled = std::move(compiled);
}

int Regex::groupCount() const
{
    return isValid() ? onig_number_of_captures(m_compiled->regex) : 0;
}

int Regex::groupNumber(QStringView name) const
{
    if (!isValid() || name.isEmpty())
        return -1;
    // Without a region the engine can't tell which group took part, so when several share the name
    // it gives the last one. Its negative error codes become -1.
    const int number = onig_name_to_backref_number(m_compiled->regex, bytesOf(name.data()),
                                                   bytesOf(name.data() + name.size()), nullptr);
    return number > 0 ? number : -1;
}

quint64 Regex::stepsTaken()
{
    // The count is not reset, so a caller compares two readings taken on the same thread. Work
    // done by the threads of matchesAtOnce is counted on those threads, not on the caller's.
    return stepsOfThisThread;
}

QString Regex::syntaxName(Syntax syntax)
{
    static const char *const names[SyntaxCount] = {
        "Literal", "POSIX Basic", "POSIX Extended",      "Emacs",  "grep", "GNU regex", "Java",
        "Perl",    "Ruby",        "Perl (named groups)", "Python",
    };
    return syntax >= 0 && syntax < SyntaxCount ? QString::fromLatin1(names[syntax]) : QString();
}

Regex::Options Regex::optionsForRange(QStringView text, Range range, Options options)
{
    // The engine sees the range as if it were the whole text, so ^ and $ would hold at its edges.
    // In "foo bar" the range {4, 3} follows a space and gets NotBeginOfLine, but it ends with the
    // text, so $ may still hold. The searches don't add these flags themselves.
    range = clamped(range, text.size());
    if (range.location > 0 && !isLineEnd(text[range.location - 1]))
        options |= NotBeginOfLine;
    if (range.end() < text.size() && !isLineEnd(text[range.end()]))
        options |= NotEndOfLine;
    return options;
}

bool Regex::enumerateMatches(QStringView text, Range range,
                             const std::function<bool(const RegexMatch &)> &visit,
                             Options searchOptions) const
{
    // False means that the engine hit a limit. A visitor that ends the walk and an invalid
    // pattern, which visits nothing, both give true.
    return search(text, range, visit, searchOptions) != SearchEnd::TooComplex;
}

Regex::SearchEnd Regex::search(QStringView text, Range range,
                               const std::function<bool(const RegexMatch &)> &visit,
                               Options searchOptions, const StopCheck &stopRequested) const
{
    return searchFrom(text, range, range.location, visit, searchOptions, stopRequested);
}

// The engine gets the range from its beginning even when the walk starts at a later `from`, so
// lookbehind and ^ can see the units in between. Text outside the range stays invisible to the
// pattern.
Regex::SearchEnd Regex::searchFrom(QStringView text, Range range, qsizetype from,
                                   const std::function<bool(const RegexMatch &)> &visit,
                                   Options searchOptions, const StopCheck &stopRequested,
                                   quint64 retryLimit) const
{
    if (!isValid())
        return SearchEnd::Completed;
    range = clamped(range, text.size());
    const QChar *subject = text.data() + range.location;
    const OnigUChar *start = bytesOf(subject);
    const OnigUChar *end = bytesOf(subject + range.length);
    const OnigOptionType options = (m_options | searchOptions) & SearchOptionMask;
    RegionPtr region(onig_region_new());
    MatchParamPtr limits(onig_new_match_param());
    onig_initialize_match_param(limits.get());
    const qsizetype firstPosition = std::clamp<qsizetype>(from - range.location, 0, range.length);
    qsizetype position = firstPosition;
    RegexMatch match; // one record for every match: find all visits millions
    // Runs up to and including the length, because a pattern that can match nothing may also match
    // at the very end.
    while (position <= range.length) {
        // Not asked before the first search, so each walk over a valid pattern makes at least one
        // engine call.
        if (position > firstPosition && stopRequested && stopRequested())
            return SearchEnd::Stopped;
        onig_set_retry_limit_in_search_of_match_param(
            limits.get(), retryLimitOf(range.length - position, retryLimit));
        onig_region_clear(region.get());
        const int found =
            onig_search_with_param(m_compiled->regex, start, end, bytesOf(subject + position), end,
                                   region.get(), options, limits.get());
        if (found == ONIG_MISMATCH)
            return SearchEnd::Completed;
        if (found < 0)
            return SearchEnd::TooComplex; // retry, stack or memory limits
        match.groups.clear();
        for (int i = 0; i < region->num_regs; ++i) {
            // The engine counts bytes from the subject's start: with range.location 10, bytes 4 to
            // 8 become {12, 2}. A group that took no part keeps its place as NotFound, so list
            // index and group number agree.
            if (region->beg[i] == ONIG_REGION_NOTPOS)
                match.groups.append(Range{NotFound, 0});
            else
                match.groups.append(Range{range.location + region->beg[i] / 2,
                                          (region->end[i] - region->beg[i]) / 2});
        }
        // A visitor must copy what it wants to keep, since the next round refills the record. Its
        // false ends the walk as Completed, not Stopped.
        if (!visit(match))
            return SearchEnd::Completed;
        const qsizetype matchStart = region->beg[0] / 2;
        const qsizetype matchEnd = region->end[0] / 2;
        position = matchEnd;
        // Searching again from an empty match would find it again, so the walk steps over one
        // character, or both halves of a surrogate pair. a* over "ba" matches nothing at 0, "a" at
        // 1 and nothing at 2; position 3 then ends the loop.
        if (matchEnd == matchStart) {
            const bool pair = position + 1 < range.length && subject[position].isHighSurrogate() &&
                              subject[position + 1].isLowSurrogate();
            position += pair ? 2 : 1;
        }
    }
    return SearchEnd::Completed;
}

std::optional<RegexMatch> Regex::firstMatch(QStringView text, Range range, Options searchOptions,
                                            bool *engineFailed) const
{
    std::optional<RegexMatch> first;
    const bool complete = enumerateMatches(
        text, range,
        [&first](const RegexMatch &match) {
            first = match;
            return false;
        },
        searchOptions);
    // Separates a search that gave up from one without a match, as both return nothing. An invalid
    // pattern counts as no match.
    if (engineFailed)
        *engineFailed = !complete;
    return first;
}

std::optional<RegexMatch> Regex::firstMatch(QStringView text) const
{
    return firstMatch(text, Range{0, text.size()});
}

std::optional<RegexMatch> Regex::firstMatchFrom(QStringView text, Range range, qsizetype from,
                                                Options searchOptions, bool *engineFailed,
                                                quint64 retryLimit) const
{
    // Not the same as shortening the range, which would hide the units before `from` from
    // lookbehind. retryLimit can lower the engine's budget but not raise it.
    std::optional<RegexMatch> first;
    const SearchEnd end = searchFrom(
        text, range, from,
        [&first](const RegexMatch &match) {
            first = match;
            return false;
        },
        searchOptions, {}, retryLimit);
    if (engineFailed)
        *engineFailed = end == SearchEnd::TooComplex;
    return first;
}

QList<RegexMatch> Regex::allMatches(QStringView text, Range range, Options searchOptions,
                                    bool *engineFailed) const
{
    // After an engine failure the list still holds the matches found before it, so engineFailed
    // tells whether it is complete.
    QList<RegexMatch> matches;
    const bool complete = enumerateMatches(
        text, range,
        [&matches](const RegexMatch &match) {
            matches.append(match);
            return true;
        },
        searchOptions);
    if (engineFailed)
        *engineFailed = !complete;
    return matches;
}

QList<RegexMatch> Regex::allMatches(QStringView text) const
{
    return allMatches(text, Range{0, text.size()});
}

QList<RegexMatch> Regex::allMatchesAtOnce(QStringView text, Range range, bool *engineFailed) const
{
    return matchesAtOnce<RegexMatch>(text, range, &sameMatch, engineFailed);
}

QList<Range> Regex::matchRangesAtOnce(QStringView text, Range range, bool *engineFailed) const
{
    return matchesAtOnce<Range>(text, range, &wholeMatch, engineFailed);
}

// Each thread searches from its own line start and the results are then joined as one walk would
// have found them. All threads see the whole range, so lookbehind reaches across the cuts. keep
// runs on several threads at once and must not change shared state.
template <class Item>
QList<Item> Regex::matchesAtOnce(QStringView text, Range range, Item (*keep)(const RegexMatch &),
                                 bool *engineFailed) const
{
    if (engineFailed)
        *engineFailed = false;
    QList<Item> result;
    if (!isValid())
        return result;
    range = clamped(range, text.size());
    // Clears first, because the join may already have added matches when it falls back to this.
    const auto inOneWalk = [&] {
        result.clear();
        const SearchEnd end = searchFrom(text, range, range.location,
                                         [&](const RegexMatch &match) {
                                             result.append(keep(match));
                                             return true;
                                         },
                                         NoOptions, {});
        if (engineFailed)
            *engineFailed = end == SearchEnd::TooComplex;
        return result;
    };
    std::vector<qsizetype> starts = pieceStarts(text, range);
    if (starts.size() < 2)
        return inOneWalk();
    // An empty match at the very end belongs to the last piece.
    starts.push_back(range.end() + 1);
    const size_t pieces = starts.size() - 1;

    // The range is stored beside the item because the join compares positions, whatever Item is.
    // Each thread writes to its own element of found.
    struct Found
    {
        std::vector<std::pair<Range, Item>> matches;
        SearchEnd end = SearchEnd::Completed;
    };
    std::vector<Found> found(pieces);
    // Patterns are compiled here, on one thread; each piece's thread searches with its own.
    std::vector<Regex> copies;
    copies.reserve(pieces);
    for (size_t i = 0; i < pieces; ++i)
        copies.emplace_back(m_pattern, m_options, m_syntax, m_escape);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < pieces; ++i) {
        threads.emplace_back([&, i] {
            found[i].end =
                copies[i].searchFrom(text, range, starts[i],
                                     [&](const RegexMatch &match) {
                                         // A match that begins in the next piece is left to that
                                         // piece's thread. One that begins here but runs past the
                                         // bound is kept, and the join settles the overlap.
                                         if (match.range().location >= starts[i + 1])
                                             return false;
                                         found[i].matches.emplace_back(match.range(), keep(match));
                                         return true;
                                     },
                                     NoOptions, {});
        });
    }
    // The threads refer to locals of this function, so they must end before found is read or the
    // function returns.
    for (std::thread &thread : threads)
        thread.join();
    for (const Found &piece : found) {
        if (piece.end == SearchEnd::TooComplex)
            return inOneWalk(); // ends where one walk gives up, with what it found before
    }

    size_t total = 0;
    for (const Found &piece : found)
        total += piece.matches.size();
    result.reserve(qsizetype(total));
    // Where a single walk would search next, given the matches accepted so far.
    qsizetype resume = range.location;
    for (size_t i = 0; i < pieces; ++i) {
        const auto &matches = found[i].matches;
        size_t next = 0;
        // A match taken from the piece before ran on into this one: walk on from its end
        // until the walk meets one of this piece's own matches, from which both agree.
        while (resume > starts[i]) {
            // Say this piece starts at 100 and the last accepted match ends at 104. Its own match
            // at 102 is passed over; the walk from 104 finds {110, 3}, and if that is also the
            // next one in its list, the rest of the list is taken as it stands.
            while (next < matches.size() && matches[next].first.location < resume)
                ++next;
            std::optional<RegexMatch> walked;
            // Beyond the end there must be no search: searchFrom would move the start back to the
            // range's end, find the same empty match again and never finish.
            const SearchEnd end = resume > range.end()
                                      ? SearchEnd::Completed
                                      : searchFrom(text, range, resume,
                                                   [&](const RegexMatch &match) {
                                                       // A match that begins in a later piece is not taken
                                                       // here: resume keeps its value and that piece's
                                                       // round decides.
                                                       if (match.range().location < starts[i + 1])
                                                           walked = match;
                                                       return false;
                                                   },
                                                   NoOptions, {});
            if (end == SearchEnd::TooComplex)
                return inOneWalk();
            if (!walked) {
                next = matches.size(); // nothing more begins in this piece
                break;
            }
            if (next < matches.size() && matches[next].first == walked->range())
                break;
            result.append(keep(*walked));
            resume = resumeAfter(text, range, walked->range());
        }
        for (; next < matches.size(); ++next) {
            result.append(matches[next].second);
            resume = resumeAfter(text, range, matches[next].first);
        }
    }
    return result;
}

std::optional<QString> Regex::expandTemplate(QStringView replacementTemplate,
                                             const RegexMatch &match, QStringView text) const
{
    // These syntaxes write $1, ${name} and $$ in a template, the others \1 and \k<name>. A null
    // result means that the template ends in a lone escape character.
    const bool dollarStyle =
        m_syntax == Perl || m_syntax == Java || m_syntax == PerlNamedGroups || m_syntax == Python;
    const QStringView t = replacementTemplate;
    QString result;
    auto appendGroup = [&](int number) { result += match.captured(text, number); };
    auto appendNamed = [&](QStringView name) {
        bool isNumber = false;
        const int number = name.toInt(&isNumber);
        appendGroup(isNumber ? number : groupNumber(name));
    };
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == m_escape) {
            if (i + 1 >= t.size())
                return std::nullopt;
            const QChar next = t[i + 1];
            const qsizetype close = t.indexOf(u'>', i + 3);
            // Takes one digit, so \12 is group 1 followed by "2". The 0x80 test leaves out digits
            // of other scripts, which isDigit accepts.
            if (!dollarStyle && next.isDigit() && next.unicode() < 0x80) {
                appendGroup(next.digitValue());
            } else if (!dollarStyle && next == u'k' && i + 2 < t.size() && t[i + 2] == u'<' &&
                       close > 0) {
                appendNamed(t.sliced(i + 3, close - i - 3));
                i = close + 1;
                continue;
            } else if (next == u'n') {
                result += u'\n';
            } else if (next == u't') {
                result += u'\t';
            } else if (next == u'r') {
                result += u'\r';
            } else {
                // Other characters stand for themselves, so a doubled escape character gives one
                // and, in the dollar style, an escaped $ stays a plain $.
                result += next;
            }
            i += 2;
        } else if (dollarStyle && c == u'$' && i + 1 < t.size()) {
            const QChar next = t[i + 1];
            const qsizetype close = t.indexOf(u'}', i + 2);
            if (next.isDigit() && next.unicode() < 0x80) {
                appendGroup(next.digitValue());
                i += 2;
            } else if (next == u'$') {
                result += u'$';
                i += 2;
            } else if (next == u'{' && close > 0) {
                // Braces reach groups above 9: ${12} is group 12, while $12 is group 1 followed by
                // "2".
                appendNamed(t.sliced(i + 2, close - i - 2));
                i = close + 1;
            } else {
                result += c;
                ++i;
            }
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

Regex::Replacement Regex::replaceAll(QStringView text, Range range, QStringView replacementTemplate,
                                     Options searchOptions) const
{
    // The count doubles as a status: -1 for an invalid pattern or template, EngineFailed when a
    // limit was hit. In both cases the text comes back unchanged.
    Replacement replacement{text.toString(), 0};
    if (!isValid())
        return {replacement.text, -1};
    range = clamped(range, text.size());
    QString built = text.first(range.location).toString();
    // Marks how much of text is already in built. Replacing \d by # in "a1b2" adds "a#" and moves
    // it to 2, then adds "b#" and moves it to 4.
    qsizetype copied = range.location;
    bool badTemplate = false;
    const bool complete = enumerateMatches(
        text, range,
        [&](const RegexMatch &match) {
            const std::optional<QString> expansion =
                expandTemplate(replacementTemplate, match, text);
            if (!expansion) {
                badTemplate = true;
                return false;
            }
            built += text.sliced(copied, match.range().location - copied);
            built += *expansion;
            copied = match.range().end();
            ++replacement.count;
            return true;
        },
        searchOptions);
    // Needs its own flag, because a visitor that returns false leaves complete true.
    if (badTemplate)
        return {text.toString(), -1};
    if (!complete)
        return {text.toString(), EngineFailed};
    // Adds what follows the last match, including the text beyond the range.
    built += text.sliced(copied);
    replacement.text = built;
    return replacement;
}

} // namespace platform
