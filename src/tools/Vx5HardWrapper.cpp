#include "tools/Vx5HardWrapper.h"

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
                     const FirstLineLength &firstLineLength)
{
    WrapOutcome outcome;
    if (block.isEmpty())
        return outcome;
    const QString indent = indentAt(text, block.location, settings.style.prefix);
    const Leads leads = leadsFor(indent, settings);
    qsizetype position = block.location;
    bool firstLine = true;
    while (position < block.end()) {
        const qsizetype end = paragraphEnd(text, position, block.end());
        // The first line's indent gives way to its lead; later lines keep what they hold.
        const qsizetype replaced = firstLine ? indent.size() : 0;
        const QString &lead = firstLine ? leads.first : leads.continuation;
        const QString line =
            lead + text.sliced(position + replaced, end - position - replaced).toString();
        const qsizetype laid = std::min(firstLineLength(line), line.size());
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
