/*
 * Gathers text by only ever lengthening one string and noting where each run of equal attributes
 * starts. No run stores its end; take() derives it from the next start, then empties the builder.
 */
#include "fileio/rich/OfficeTextBuilder.h"

namespace rich {

void OfficeTextBuilder::append(const QString &text, const platform::Attributes &attributes)
{
    if (text.isEmpty())
        return;
    // Text with the same attributes as the last run just extends it, so neighbouring runs differ.
    if (m_runs.empty() || m_runs.back().attributes != attributes)
        m_runs.push_back({m_text.size(), shared(attributes)});
    m_text += text;
}

const platform::Attributes &OfficeTextBuilder::shared(const platform::Attributes &attributes)
{
    for (const platform::Attributes &recent : m_recent)
        if (recent == attributes)
            return recent;
    // The slots are overwritten in turn, so the returned reference must be copied before the next
    // call.
    platform::Attributes &slot = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    slot = attributes;
    return slot;
}

void OfficeTextBuilder::append(QChar character, const platform::Attributes &attributes)
{
    append(QString(character), attributes);
}

platform::AttributedString OfficeTextBuilder::take()
{
    platform::AttributedString string(m_text);
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const qsizetype end = i + 1 < m_runs.size() ? m_runs[i + 1].start : m_text.size();
        string.setAttributes({m_runs[i].start, end - m_runs[i].start}, m_runs[i].attributes);
    }
    m_text.clear();
    m_runs.clear();
    m_recent = {};
    return string;
}

} // namespace rich
