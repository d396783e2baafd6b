// Characters with attribute runs. The characters are kept verbatim: LF, CR, U+2028 and U+2029
// are distinct characters, never folded into one separator.
#pragma once

#include "platform/text/AttributeRuns.h"

#include <QString>

namespace platform {

class AttributedString
{
public:
    AttributedString() = default;
    explicit AttributedString(const QString &string, const Attributes &attributes = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    const AttributeRuns &runs() const { return m_runs; }

    Attributes attributesAt(qsizetype index, Range *effectiveRange = nullptr) const
    {
        return m_runs.attributesAt(index, effectiveRange);
    }
    QVariant attributeAt(const QString &name, qsizetype index, Range *effectiveRange = nullptr) const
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

    QString m_string;
    AttributeRuns m_runs;
};

} // namespace platform
