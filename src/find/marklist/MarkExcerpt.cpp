#include "find/marklist/MarkExcerpt.h"

#include <algorithm>

using platform::Range;

namespace {

constexpr char16_t kFormFeed = 0x0C;

bool endsLine(QChar character)
{
    const char16_t c = character.unicode();
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85;
}

// The excerpt's start: the line's start after its opening form feeds, but at most LeadLength
// before the mark. Walking back stops once the lead is covered and no form feed can matter.
qsizetype excerptStart(QStringView text, qsizetype location)
{
    qsizetype start = location;
    while (start > 0 && !endsLine(text[start - 1]) &&
           (location - start < MarkExcerpt::LeadLength || text[start - 1].unicode() == kFormFeed))
        --start;
    const bool lineStartFound = start == 0 || endsLine(text[start - 1]);
    if (!lineStartFound)
        return location - MarkExcerpt::LeadLength;
    while (start < location && text[start].unicode() == kFormFeed)
        ++start;
    return std::max(start, location - MarkExcerpt::LeadLength);
}

// The end of the line holding location, terminator included, but no further than limit.
qsizetype lineEnd(QStringView text, qsizetype location, qsizetype limit)
{
    qsizetype end = location;
    while (end < limit && !endsLine(text[end]))
        ++end;
    if (end < limit) {
        const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
        end += crlf ? 2 : 1;
    }
    return std::min(end, text.size());
}

} // namespace

MarkExcerpt MarkExcerpt::make(QStringView text, Range mark)
{
    MarkExcerpt excerpt;
    const qsizetype location = std::clamp<qsizetype>(mark.location, 0, text.size());
    const qsizetype start = excerptStart(text, location);
    const qsizetype end = lineEnd(text, location, std::min(text.size(), start + MaximumLength));
    const qsizetype highlightStart = location - start;
    const qsizetype markLength = std::max<qsizetype>(0, mark.length);
    const qsizetype highlightEnd = std::min(end - start, highlightStart + markLength);
    const QStringView line = text.sliced(start, end - start);
    // Most lines hold no tab and no form feed: one copy, not a character at a time (find all
    // makes an excerpt for every match).
    if (std::none_of(line.begin(), line.end(),
                     [](QChar c) { return c == u'\t' || c.unicode() == kFormFeed; })) {
        excerpt.text = line.toString();
        excerpt.highlight =
            Range{highlightStart, std::max<qsizetype>(0, highlightEnd - highlightStart)};
        return excerpt;
    }
    excerpt.text.reserve(end - start + 4);
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t') {
            // The highlight moves with the text it covers.
            excerpt.text.append(u"\\t");
            if (i - start < highlightStart)
                excerpt.highlight.location += 1;
            else if (i - start < highlightEnd)
                excerpt.highlight.length += 1;
        } else {
            excerpt.text.append(c == kFormFeed ? QChar(u' ') : QChar(c));
        }
    }
    excerpt.highlight.location += highlightStart;
    excerpt.highlight.length += std::max<qsizetype>(0, highlightEnd - highlightStart);
    return excerpt;
}
