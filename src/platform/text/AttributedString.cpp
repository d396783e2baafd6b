#include "platform/text/AttributedString.h"

#include <algorithm>

namespace platform {

AttributedString::AttributedString(const QString &string, const Attributes &attributes)
    : m_string(string), m_runs(string.size(), attributes)
{
}

Range AttributedString::clamped(Range range) const
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length());
    return Range{location, std::clamp<qsizetype>(range.length, 0, length() - location)};
}

void AttributedString::replaceCharacters(Range range, const QString &string)
{
    range = clamped(range);
    m_runs.replace(range, string.size());
    m_string.replace(range.location, range.length, string);
}

void AttributedString::replaceCharacters(Range range, const AttributedString &string)
{
    range = clamped(range);
    m_runs.replace(range, string.length(), {});
    m_string.replace(range.location, range.length, string.string());
    string.runs().enumerate(Range{0, string.length()}, [&](Range run, const Attributes &a) {
        m_runs.setAttributes(Range{run.location + range.location, run.length}, a);
        return true;
    });
}

void AttributedString::setAttributes(Range range, const Attributes &attributes)
{
    m_runs.setAttributes(range, attributes);
}

void AttributedString::addAttribute(Range range, const QString &name, const QVariant &value)
{
    m_runs.addAttribute(range, name, value);
}

void AttributedString::removeAttribute(Range range, const QString &name)
{
    m_runs.removeAttribute(range, name);
}

AttributedString AttributedString::substring(Range range) const
{
    range = clamped(range);
    AttributedString result;
    result.m_string = m_string.mid(range.location, range.length);
    result.m_runs = m_runs.slice(range);
    return result;
}

bool AttributedString::operator==(const AttributedString &other) const
{
    if (m_string != other.m_string)
        return false;
    bool same = true;
    m_runs.enumerate(Range{0, length()}, [&](Range run, const Attributes &attributes) {
        Range theirs;
        same = other.attributesAt(run.location, &theirs) == attributes &&
               theirs.end() >= run.end();
        return same;
    });
    return same;
}

} // namespace platform
