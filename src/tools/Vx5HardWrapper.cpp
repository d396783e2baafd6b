#include "tools/Vx5HardWrapper.h"

#include <algorithm>

namespace hardwrap {

using platform::Range;

namespace {

struct Leads
{
    QString first;
    QString continuation;
};

Leads leadsFor(const QString &indent, const WrapSettings &settings)
{
    Leads leads{indent, settings.autoIndent ? indent : QString()};
    if (!settings.addPrefix)
        return leads;
    const QString &prefix = settings.style.prefix;
    if (!settings.style.afterIndent) {
        leads.first.prepend(prefix);
        leads.continuation.prepend(prefix);
    } else if (!leads.continuation.isEmpty()) {
        leads.first += prefix;
        leads.continuation += prefix;
    } else {
        leads.continuation = prefix;
        leads.first = prefix + indent;
    }
    return leads;
}

qsizetype paragraphEnd(QStringView text, qsizetype from, qsizetype limit)
{
    while (from < limit && text[from] != u'\n')
        ++from;
    return from < limit ? from + 1 : limit;
}

// A line is laid out from a window of the text after it rather than the whole rest of its
// paragraph, which made a long paragraph cost the square of its length. The layout's break
// depends only on the characters near it: a line that ends this far before the window's end is
// the line the whole rest would give; one that does not is laid out again from a wider window.
constexpr qsizetype kWindowMargin = 64;
// Without a lead in front of the lines after the first, the window holds this many lines: each
// line of it is the one a layout from its own start gives, so they are taken in turn. A line
// without a break opportunity is laid out through the rest of its window before it is broken
// anywhere, so a wider window costs such text more than it saves.
constexpr qsizetype kLinesAWindow = 8;

class LineWindow
{
public:
    LineWindow(const LineLengths &lineLengths, bool plainContinuations)
        : m_lineLengths(lineLengths), m_linesAWindow(plainContinuations ? kLinesAWindow : 2)
    {
    }

    // How many characters of lead + rest the first laid-out line holds.
    qsizetype laidLength(const QString &lead, QStringView rest)
    {
        if (lead.isEmpty() && m_next < m_ahead.size() && rest.data() == m_aheadStart)
            return takeLineAhead();
        m_ahead.clear();
        m_next = 0;
        for (;;) {
            const qsizetype taken = std::min(m_size, rest.size());
            const QString line = lead + rest.first(taken).toString();
            const QList<qsizetype> lengths = m_lineLengths(line);
            const qsizetype laid = std::min(lengths.value(0, line.size()), line.size());
            const bool whole = taken == rest.size();
            if (whole || laid + kWindowMargin < line.size()) {
                keepLinesAhead(lengths, whole ? line.size() : line.size() - kWindowMargin);
                m_aheadStart = rest.data() + laid - lead.size();
                m_size = std::max(m_linesAWindow * laid, qsizetype(128)) + kWindowMargin;
                return laid;
            }
            m_size *= 2;
        }
    }

private:
    // The lines after the first that end by `before`, to be taken by the next calls.
    void keepLinesAhead(const QList<qsizetype> &lengths, qsizetype before)
    {
        qsizetype end = lengths.value(0);
        for (qsizetype i = 1;
             i < lengths.size() && lengths.at(i) > 0 && end + lengths.at(i) <= before; ++i) {
            end += lengths.at(i);
            m_ahead.append(lengths.at(i));
        }
    }

    qsizetype takeLineAhead()
    {
        const qsizetype laid = m_ahead.at(m_next++);
        m_aheadStart += laid;
        return laid;
    }

    const LineLengths &m_lineLengths;
    const qsizetype m_linesAWindow;
    qsizetype m_size = 256;
    QList<qsizetype> m_ahead;
    qsizetype m_next = 0;
    const QChar *m_aheadStart = nullptr;
};

} // namespace

QString indentAt(QStringView text, qsizetype start, const QString &prefix)
{
    const QChar prefixStart = prefix.isEmpty() ? QChar() : prefix.at(0);
    qsizetype end = start;
    while (end < text.size() && prefixtools::isBlank(text[end]) &&
           (prefix.isEmpty() || text[end] != prefixStart))
        ++end;
    return text.sliced(start, end - start).toString();
}

WrapOutcome hardWrap(QStringView text, Range block, const WrapSettings &settings,
                     const LineLengths &lineLengths)
{
    WrapOutcome outcome;
    if (block.isEmpty())
        return outcome;
    const QString indent = indentAt(text, block.location, settings.style.prefix);
    const Leads leads = leadsFor(indent, settings);
    qsizetype position = block.location;
    bool firstLine = true;
    LineWindow window(lineLengths, leads.continuation.isEmpty());
    qsizetype end = block.location;
    while (position < block.end()) {
        if (position >= end) // a paragraph's end is looked for once, not for every line
            end = paragraphEnd(text, position, block.end());
        // The first line's indent gives way to its lead; later lines keep what they hold.
        const qsizetype replaced = firstLine ? indent.size() : 0;
        const QString &lead = firstLine ? leads.first : leads.continuation;
        const qsizetype laid =
            window.laidLength(lead, text.sliced(position + replaced, end - position - replaced));
        if (laid <= lead.size()) {
            outcome.failed = true;
            return outcome;
        }
        if (!lead.isEmpty() || replaced > 0)
            outcome.replacements.append({Range{position, replaced}, lead});
        position += replaced + laid - lead.size();
        firstLine = false;
        // A soft line end becomes a hard one; the block's own end stays as it is.
        if (text[position - 1] != u'\n' && position < block.end())
            outcome.replacements.append({Range{position, 0}, QStringLiteral("\n")});
    }
    return outcome;
}

} // namespace hardwrap
