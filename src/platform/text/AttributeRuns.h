// Runs of attribute dictionaries over a span of text, kept in step when the text is edited.
// Used for the attributes of an attributed string and for a layout manager's temporary
// attributes (colouring that is not part of the text).
#pragma once

#include "platform/Range.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace platform {

// Attribute values may be any QVariant, including shared objects (QVariant::fromValue of a
// std::shared_ptr or a QObject pointer) that travel with the text.
using Attributes = QVariantMap;

class AttributeRuns
{
public:
    explicit AttributeRuns(qsizetype length = 0, const Attributes &attributes = {});

    qsizetype length() const { return m_length; }
    int runCount() const { return int(m_beforeGap.size() + m_afterGap.size()); }

    // Index is clamped into the span; an empty span answers no attributes.
    Attributes attributesAt(qsizetype index, Range *effectiveRange = nullptr) const;
    QVariant attributeAt(const QString &name, qsizetype index,
                         Range *effectiveRange = nullptr) const;

    // Ranges are clamped into the span.
    void setAttributes(Range range, const Attributes &attributes);
    void addAttribute(Range range, const QString &name, const QVariant &value);
    void removeAttribute(Range range, const QString &name);
    void removeAllAttributes(Range range) { setAttributes(range, {}); }
    // Puts the runs of source in place of those of range, in one step whatever their number
    // (source starts at range.location; past its end the range takes its last run's attributes).
    void setRuns(Range range, const AttributeRuns &source);

    // Follows a text edit: the characters of range became newLength characters, which take the
    // attributes of the first replaced character, or of the one before an insertion point.
    void replace(Range range, qsizetype newLength);
    // Inserts newLength characters carrying the given attributes in place of range.
    void replace(Range range, qsizetype newLength, const Attributes &attributes);
    void reset(qsizetype length, const Attributes &attributes = {});

    // Calls visit for every run overlapping range, cut to range; stops when visit returns false.
    void enumerate(Range range, const std::function<bool(Range, const Attributes &)> &visit) const;
    // The runs within range, shifted so that range.location becomes 0.
    AttributeRuns slice(Range range) const;

private:
    struct Run
    {
        qsizetype offset; // from the start of the span before the gap, from its end after it
        Attributes attributes;
    };

    Range clamped(Range range) const;
    qsizetype runIndexAt(qsizetype index) const;
    qsizetype splitAt(qsizetype position);
    void mergeAround(qsizetype first, qsizetype last);
    void modify(Range range, const std::function<void(Attributes &)> &change);

    // Runs by their place in text order, wherever the gap is.
    qsizetype startOf(qsizetype run) const;
    qsizetype endOf(qsizetype run) const;
    const Attributes &attributesOf(qsizetype run) const;
    Attributes &attributesOf(qsizetype run);
    void moveGapTo(qsizetype run);
    void insertRun(qsizetype run, qsizetype start, Attributes attributes);
    void eraseRuns(qsizetype first, qsizetype last);

    // The runs lie on both sides of a gap at the last edit: those before it keep their start,
    // those after it (stored last run first) their distance from the end of the span. An edit
    // at the gap so moves no later run, however many follow; moving the gap costs the runs it
    // passes. In text order the first run starts at 0 whenever m_length > 0.
    std::vector<Run> m_beforeGap;
    std::vector<Run> m_afterGap;
    qsizetype m_length = 0;
};

} // namespace platform
