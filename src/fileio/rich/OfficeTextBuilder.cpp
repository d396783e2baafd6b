#include "fileio/rich/OfficeTextBuilder.h"

namespace rich {

void OfficeTextBuilder::append(const QString &text, const platform::Attributes &attributes)
{
    if (text.isEmpty())
        return;
    if (m_runs.empty() || m_runs.back().attributes != attributes)
        m_runs.push_back({m_text.size(), attributes});
    m_text += text;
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
    return string;
}

} // namespace rich
