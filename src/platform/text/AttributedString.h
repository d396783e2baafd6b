// Characters with attribute runs. The characters are kept verbatim: LF, CR, U+2028 and U+2029
// are distinct characters, never folded into one separator.
//
// The characters live in one buffer with a gap at the last edit, so an edit moves only the
// characters between it and the previous one, never the whole tail of a huge text. Readers take
// ranges (characterAt, mid, view); string() closes the gap first, which moves the characters
// after it, so it is for callers that need the whole text at once.
#pragma once

#include "platform/text/AttributeRuns.h"

#include <QString>

namespace platform {

class AttributedString
{
public:
    AttributedString() = default;
    explicit AttributedString(const QString &string, const Attributes &attributes = {});

    // The whole text contiguous; closes the gap.
    const QString &string() const;
    qsizetype length() const { return m_string.size() - m_gapLength; }
    QChar characterAt(qsizetype index) const
    {
        return m_string.at(index < m_gapStart ? index : index + m_gapLength);
    }
    // A copy of the characters of a range (clamped).
    QString mid(qsizetype location, qsizetype length) const;
    // The characters of a range (clamped) as one view, valid until the next edit or view:
    // the gap moves out of the range, which costs at most the range's length.
    QStringView view(Range range) const;
    const AttributeRuns &runs() const { return m_runs; }

    Attributes attributesAt(qsizetype index, Range *effectiveRange = nullptr) const
    {
        return m_runs.attributesAt(index, effectiveRange);
    }
    QVariant attributeAt(const QString &name, qsizetype index,
                         Range *effectiveRange = nullptr) const
    {
        return m_runs.attributeAt(name, index, effectiveRange);
    }

    // Ranges are clamped into the string. New characters of a plain string take the attributes
    // of the first replaced character (or of the one before an insertion point).
    void replaceCharacters(Range range, const QString &string);
    void replaceCharacters(Range range, const AttributedString &string);
    void setAttributes(Range range, const Attributes &attributes);
    void addAttribute(Range range, const QString &name, const QVariant &value);
    void removeAttribute(Range range, const QString &name);

    AttributedString substring(Range range) const;
    bool operator==(const AttributedString &other) const;

private:
    Range clamped(Range range) const;
    void moveGap(qsizetype to) const;
    void openGap(qsizetype minimumLength);
    void replaceInBuffer(Range range, const QString &string);

    // The characters, with m_gapLength unused ones at m_gapStart.
    mutable QString m_string;
    mutable qsizetype m_gapStart = 0;
    mutable qsizetype m_gapLength = 0;
    AttributeRuns m_runs;
};

} // namespace platform
