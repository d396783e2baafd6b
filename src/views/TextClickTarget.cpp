/*
 * Works out what a click on a line means by matching the line against patterns in a fixed order: a
 * style sheet's url(…) if asked for, then a saved result, then the addresses. The first rule that
 * applies decides. Matching runs in positions relative to the line, and selections are moved back
 * to text positions by adding the line's start. Address tests and escaping share the same
 * patterns, so a dropped text and a clicked one are judged alike.
 */
#include "views/TextClickTarget.h"

#include "platform/Regex.h"

#include <QUrl>

using platform::Range;
using platform::Regex;

namespace {

// One character class without a repeat count; the patterns that use it add their own "+".
const QString urlCharacters =
    QStringLiteral("[\\-_\\.!~\\*'\\(\\)a-zA-Z0-9\\x{3001}-\\x{9fff};/\\?:@&=\\+$,%#]");
const QString mailPattern = QStringLiteral("(mailto:)?[a-zA-Z_.0-9\\-]*@[a-zA-Z._0-9\\-]*");

const Regex &cssUrlRegex()
{
    // Group 1 is the address. It stays unset for an empty "url()", which the caller has to check.
    static const Regex regex(QStringLiteral(
        "url\\( *['\\x{22}]?([\\-_\\.!~\\*'a-zA-Z0-9;/\\?:@&=\\+$,%#]+)*['\\x{22}]? *\\)"));
    return regex;
}

const Regex &savedPathRegex()
{
    static const Regex regex(QStringLiteral("^(/.*?)[ \\t]\\{loc:(\\d+),len:(\\d+)\\}"));
    return regex;
}

const Regex &savedUrlRegex()
{
    static const Regex regex(QStringLiteral("^([a-z]+://") + urlCharacters +
                             QStringLiteral("+)[ \\t]\\{loc:(\\d+),len:(\\d+)\\}"));
    return regex;
}

const Regex &addressRegex()
{
    static const Regex regex(TextClickTarget::addressPattern());
    return regex;
}

const Regex &mailRegex()
{
    static const Regex regex(mailPattern);
    return regex;
}

// A saved result's 1-based location and length; numbers too large for an index clamp.
Range foundRange(QStringView line, const platform::RegexMatch &match)
{
    bool ok = false;
    const qlonglong location = match.captured(line, 2).toLongLong(&ok);
    const qlonglong length = match.captured(line, 3).toLongLong(&ok);
    const qlonglong limit = platform::NotFound;
    // {loc:11,len:3} gives location 10 and length 3; a location of 0 would give -1 and is raised
    // to 0.
    return Range{qsizetype(std::clamp<qlonglong>(location - 1, 0, limit)),
                 qsizetype(std::clamp<qlonglong>(length, 0, limit))};
}

std::optional<TextClickTarget> savedResult(QStringView line, Range lineRange)
{
    const Range whole{0, line.size()};
    // Both patterns are anchored, so a saved result counts only at the start of the line. Where
    // the click fell plays no part: the whole line becomes the selection.
    for (const Regex *regex : {&savedPathRegex(), &savedUrlRegex()}) {
        const auto match = regex->firstMatch(line, whole);
        if (!match)
            continue;
        TextClickTarget target;
        target.kind = regex == &savedPathRegex() ? TextClickTarget::Kind::SavedResultPath
                                                 : TextClickTarget::Kind::SavedResultUrl;
        target.selection = lineRange;
        target.target = match->captured(line, 1);
        target.found = foundRange(line, *match);
        return target;
    }
    return std::nullopt;
}

} // namespace

QString TextClickTarget::addressPattern()
{
    // Group 1 is a URL, group 2 a mail address and group 3 its optional "mailto:". The search
    // tells the two kinds apart by group 2, so the group order must stay.
    return QStringLiteral("([a-z]+://") + urlCharacters + QStringLiteral("+)|(") + mailPattern +
           QStringLiteral(")");
}

bool TextClickTarget::isWholeAddress(QStringView text)
{
    if (text.isEmpty())
        return false;
    const auto match = addressRegex().firstMatch(text, Range{0, text.size()});
    // The match has to cover the whole text: in "a@b c" it covers three of five characters, so the
    // answer is false.
    return match && match->range() == Range{0, text.size()};
}

QString TextClickTarget::escapedAddress(QStringView address)
{
    // Keeping "%" leaves existing escapes alone: "%20" does not become "%2520", while a plain
    // space becomes "%20".
    const QByteArray kept = "!#$&'()*+,/:;=?@[]~%-._";
    QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(address.toString(), kept));
    const auto mail = mailRegex().firstMatch(address, Range{0, address.size()});
    const bool schemeless =
        !escaped.contains(QLatin1String("://")) && !escaped.startsWith(QLatin1String("mailto:"));
    if (schemeless && mail && mail->range() == Range{0, address.size()})
        escaped = QStringLiteral("mailto:") + escaped;
    return escaped;
}

TextClickTarget TextClickTarget::find(QStringView line, qsizetype lineStart, qsizetype index,
                                      bool css)
{
    TextClickTarget none;
    Range work{0, line.size()};
    QStringView subject = line;
    bool cssUrl = false;
    if (css) {
        if (const auto match = cssUrlRegex().firstMatch(line, work);
            match && match->group(1).location != platform::NotFound) {
            // Only the first url(…) of the line is considered, and from here the search is
            // confined to its address.
            work = match->group(1);
            // The address may be quoted, and a quote is an address character too: a closing
            // quote that matches the opening one is not part of it.
            const QChar opening = work.location > 0 ? line[work.location - 1] : QChar();
            // In url('a.png') the group takes in the closing quote, six characters, and is cut to
            // five. The length test keeps the range from becoming empty.
            if ((opening == u'\'' || opening == u'"') && work.length > 1 &&
                line[work.end() - 1] == opening)
                --work.length;
            cssUrl = true;
        }
    }
    if (!cssUrl) {
        if (auto saved = savedResult(subject, Range{lineStart, line.size()}))
            return *saved;
    }
    bool anyMatch = false;
    // Matches count from the start of the line: with the line at 100, a click at 107 is position
    // 7.
    const qsizetype local = index - lineStart;
    for (const platform::RegexMatch &match : addressRegex().allMatches(subject, work)) {
        if (match.range().isEmpty())
            continue;
        // Noted even when the click lies elsewhere, so that the end can tell NothingHere from
        // None.
        anyMatch = true;
        if (!match.range().contains(local))
            continue;
        TextClickTarget target;
        target.kind = Kind::Address;
        target.selection = Range{lineStart + match.range().location, match.range().length};
        target.target = match.captured(subject, 0);
        target.isMailAddress = match.group(2).location != platform::NotFound;
        return target;
    }
    // A full web or mail address under the click has already returned as Address. Whatever else
    // url(…) holds is returned here, wherever on the line the click was.
    if (cssUrl) {
        TextClickTarget target;
        target.kind = Kind::CssUrl;
        target.selection = Range{lineStart + work.location, work.length};
        target.target = subject.mid(work.location, work.length).toString();
        return target;
    }
    none.kind = anyMatch ? Kind::NothingHere : Kind::None;
    return none;
}
