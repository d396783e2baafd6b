// Collects text and its attributes in reading order and makes the attributed text once at the
// end, so a reader never edits a long text in its middle.
#pragma once

#include "platform/text/AttributedString.h"

#include <array>
#include <vector>

namespace rich {

class OfficeTextBuilder
{
public:
    void append(const QString &text, const platform::Attributes &attributes);
    void append(QChar character, const platform::Attributes &attributes);
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    QChar lastCharacter() const { return m_text.isEmpty() ? QChar() : m_text.back(); }
    platform::AttributedString take();

private:
    struct Run
    {
        qsizetype start;
        platform::Attributes attributes;
    };
    const platform::Attributes &shared(const platform::Attributes &attributes);

    QString m_text;
    std::vector<Run> m_runs;
    // The last distinct attributes seen: runs that repeat one share its copy, so a long
    // document keeps a handful of dictionaries rather than one per run.
    std::array<platform::Attributes, 8> m_recent;
    size_t m_nextRecent = 0;
};

} // namespace rich
