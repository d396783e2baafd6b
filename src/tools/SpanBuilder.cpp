/*
 * Assembles new contents from left to right while a cursor walks the source. copyUpTo and replace
 * advance it, whereas append and appendSource only add to the result, so a caller using those must
 * call skipTo to pass what it replaced. The source is held by reference and must outlive the
 * builder.
 */
#include "tools/SpanBuilder.h"

using platform::Range;

namespace tools {

SpanBuilder::SpanBuilder(const platform::AttributedString &source, qsizetype start)
    : m_source(source), m_cursor(start)
{
}

void SpanBuilder::copyUpTo(qsizetype to)
{
    if (to > m_cursor)
        appendSource(Range{m_cursor, to - m_cursor});
    // The cursor never moves back here, so an earlier target copies nothing twice.
    m_cursor = std::max(m_cursor, to);
}

void SpanBuilder::appendSource(Range range)
{
    if (range.length <= 0)
        return;
    const platform::AttributedString piece = m_source.substring(range);
    m_contents.replaceCharacters(Range{m_contents.length(), 0}, piece);
}

void SpanBuilder::append(const QString &text, const platform::Attributes &attributes)
{
    if (text.isEmpty())
        return;
    m_contents.replaceCharacters(Range{m_contents.length(), 0},
                                 platform::AttributedString(text, attributes));
}

void SpanBuilder::replace(Range range, const QString &text)
{
    copyUpTo(range.location);
    const qsizetype length = m_source.length();
    platform::Attributes attributes;
    if (range.location < length)
        attributes = m_source.attributesAt(range.location);
    else if (length > 0)
        attributes = m_source.attributesAt(length - 1);
    append(text, attributes);
    // Moves on even when the text is empty, which is how a run is deleted.
    m_cursor = std::max(m_cursor, range.end());
}

} // namespace tools
