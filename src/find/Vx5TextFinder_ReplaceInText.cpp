// Replace all inside one range of a text that no window shows (a closed file read for replace
// in marks): the finder's strings and option word, no undo, no progress sheet.
#include "find/Vx5TextFinder.h"

#include "fileio/TextSearch.h"
#include "find/FindMatching.h"
#include "find/StopKeyPoll.h"

using platform::Range;

int Vx5TextFinder::replaceAllinRange(Range range, QString &text)
{
    range = range.intersection(Range{0, text.size()});
    if (m_findString.isEmpty())
        return 0;
    QString built;
    qsizetype copied = range.location;
    int count = 0;
    const auto put = [&](Range match, const QString &replacement) {
        built.append(QStringView(text).mid(copied, match.location - copied));
        built.append(replacement);
        copied = match.end();
        ++count;
        return true;
    };
    StopKeyPoll stop;
    MatchingEnd end = MatchingEnd::Completed;
    if (m_findOptions & FindOption::RegularExpression) {
        const platform::Regex regex = compiledFindString(platform::Regex::CaptureGroup);
        if (!regex.isValid())
            return 0;
        end = enumerateRegexMatches(text, regex, range, 0, stop,
                                    [&](const platform::RegexMatch &match) {
                                        const std::optional<QString> expansion =
                                            regex.expandTemplate(m_replaceString, match, text);
                                        return put(match.range(), expansion.value_or(QString()));
                                    });
    } else {
        const unsigned compare =
            m_findOptions & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch) : 0u;
        const int wordMode = m_findOptions & FindOption::WordStart   ? int(WordModeStart)
                             : m_findOptions & FindOption::WholeWord ? int(WordModeWhole)
                                                                     : int(WordModeNone);
        end = enumeratePlainMatches(text, m_findString, range, compare, wordMode, stop,
                                    [&](Range match) { return put(match, m_replaceString); });
    }
    // An incomplete walk replaces nothing: the file is written only from a whole one.
    if (end != MatchingEnd::Completed || count == 0)
        return 0;
    built.append(QStringView(text).mid(copied, range.end() - copied));
    text.replace(range.location, range.length, built);
    return count;
}
