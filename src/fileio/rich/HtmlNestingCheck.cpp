/*
 * Estimates element nesting with one forward scan over the tags, building no tree. Opening tags
 * raise a depth count and closing tags lower it, while comments, declarations and script or style
 * contents are skipped.
 */
#include "fileio/rich/HtmlNestingCheck.h"

#include <QString>

#include <algorithm>

namespace {

// Opening and closing tags of these names are both ignored. Counting only one of them would make
// the depth drift, for instance with list items that are never closed.
bool isUncounted(QStringView name)
{
    static const char *const names[] = {
        "area",     "base",  "br",     "col",   "embed", "hr",       "img",     "input", "link",
        "meta",     "param", "source", "track", "wbr",   "basefont", "isindex", "p",     "li",
        "dt",       "dd",    "tr",     "td",    "th",    "thead",    "tbody",   "tfoot", "option",
        "colgroup", "rp",    "rt",     "html",  "head",  "body"};
    return std::any_of(std::begin(names), std::end(names), [name](const char *known) {
        return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
    });
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// If the end is missing, the rest of the text counts as skipped, which ends the caller's loop.
qsizetype skipPast(QStringView html, qsizetype from, QStringView end)
{
    const qsizetype at = html.indexOf(end, from, Qt::CaseInsensitive);
    return at < 0 ? html.size() : at + end.size();
}

} // namespace

int HtmlNestingCheck::deepestNesting(QStringView html, int stopAbove)
{
    int depth = 0, deepest = 0;
    qsizetype at = 0;
    // Depth grows by one at a time, so for a limit from zero up the result is at most stopAbove +
    // 1: enough to show that the limit is passed without scanning the rest.
    while ((at = html.indexOf(u'<', at)) >= 0 && deepest <= stopAbove) {
        if (html.mid(at, 4) == QLatin1String("<!--")) {
            at = skipPast(html, at + 4, u"-->");
            continue;
        }
        const bool closing = at + 1 < html.size() && html[at + 1] == u'/';
        qsizetype nameStart = at + (closing ? 2 : 1), nameEnd = nameStart;
        while (nameEnd < html.size() && isNameCharacter(html[nameEnd]))
            ++nameEnd;
        const qsizetype tagEnd = html.indexOf(u'>', nameEnd);
        if (nameEnd == nameStart || tagEnd < 0) { // "<!DOCTYPE", "<?xml", a stray "<"
            at = tagEnd < 0 ? html.size() : tagEnd + 1;
            continue;
        }
        const QStringView name = html.mid(nameStart, nameEnd - nameStart);
        const bool selfClosing = html[tagEnd - 1] == u'/';
        at = tagEnd + 1;
        if (isUncounted(name) || selfClosing)
            continue;
        if (closing) {
            // A stray closing tag must not push the depth below zero, or it would hide a later
            // level.
            depth = std::max(0, depth - 1);
            continue;
        }
        // For two opened div elements and one closed, depth runs 1, 2, 1 and the deepest stays 2.
        deepest = std::max(deepest, ++depth);
        // Script and style text may contain "<" that is no tag. The scan jumps past the closing
        // tag, so the level just added has to be taken off here.
        for (const char *raw : {"script", "style"}) {
            if (name.compare(QLatin1String(raw), Qt::CaseInsensitive) == 0) {
                at = skipPast(html, at, QString(QStringLiteral("</") + QLatin1String(raw)));
                at = skipPast(html, at, u">");
                depth = std::max(0, depth - 1);
            }
        }
    }
    return deepest;
}
