/*
 * Builds the replaced text beside the source, as one string and a list of attribute runs. A cursor
 * marks how far the source has been used up: each match first copies the source up to it, then
 * adds the replacement and moves the cursor past the match. The run lengths must always add up to
 * the length of the built string, so both are extended together.
 */
#include "find/ReplacementBuilder.h"

#include <algorithm>

using platform::Attributes;
using platform::Range;

ReplacementBuilder::ReplacementBuilder(const platform::AttributedString &source)
    : m_source(source), m_sourceText(source.string())
{
}

const Attributes &ReplacementBuilder::attributesAt(qsizetype index)
{
    // The last run found is kept, so neighbouring positions need no new lookup. The returned
    // reference is to that cache and changes with the next call.
    if (!m_cachedRun.contains(index))
        m_cachedAttributes = m_source.attributesAt(index, &m_cachedRun);
    if (m_cachedRun.length <= 0)
        m_cachedRun = Range{index, 1}; // an empty source: no attributes anywhere
    return m_cachedAttributes;
}

void ReplacementBuilder::appendRun(qsizetype length, const Attributes &attributes)
{
    if (length <= 0)
        return;
    // Equal neighbours are merged, which keeps the list short and often down to one run.
    if (!m_runs.empty() && m_runs.back().attributes == attributes)
        m_runs.back().length += length;
    else
        m_runs.push_back(Run{length, attributes});
}

void ReplacementBuilder::appendSource(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    m_text.append(m_sourceText.sliced(from, to - from));
    while (from < to) {
        const Attributes &attributes = attributesAt(from);
        // Relies on the call above having set the cached run. Copying 2 to 10 over runs 0 to 5 and
        // 5 to 20 adds pieces of 3 and 5.
        const qsizetype pieceEnd = std::min(to, m_cachedRun.end());
        appendRun(pieceEnd - from, attributes);
        from = pieceEnd;
    }
}

void ReplacementBuilder::startAt(qsizetype position)
{
    m_start = m_cursor = position;
    m_started = true;
}

void ReplacementBuilder::finishAt(qsizetype end)
{
    appendSource(m_cursor, end);
    m_cursor = std::max(m_cursor, end);
}

// Matches must come in text order without overlapping, because the cursor only moves on.
void ReplacementBuilder::replaceMatch(Range match, QStringView replacement)
{
    if (!m_started)
        startAt(match.location);
    appendSource(m_cursor, match.location);
    m_text.append(replacement);
    const qsizetype length = m_sourceText.size();
    // The replacement takes the attributes of the match's first character. An empty match at the
    // very end has none, so it borrows from the last one: index 9 in a text of 10.
    const qsizetype styleIndex = match.location < length ? match.location : length - 1;
    appendRun(replacement.size(), styleIndex >= 0 ? attributesAt(styleIndex) : Attributes());
    m_cursor = match.end();
    ++m_count;
}

platform::AttributedString ReplacementBuilder::takeResult()
{
    // With a single run its attributes go in with the text, and no runs need setting one by one.
    platform::AttributedString result(m_text, m_runs.size() == 1 ? m_runs.front().attributes
                                                                 : Attributes());
    if (m_runs.size() > 1) {
        qsizetype position = 0;
        for (const Run &run : m_runs) {
            result.setAttributes(Range{position, run.length}, run.attributes);
            position += run.length;
        }
    }
    m_text.clear();
    m_runs.clear();
    return result;
}
