/*
 * Edits text held in a gap buffer and keeps its attribute runs at the same length. A replacement
 * clamps its range once, updates the runs, then the buffer. Readers skip the gap by adding its
 * length to positions at or after its start. string() and view() are const but may move the gap in
 * the mutable buffer, so a view taken earlier must not be used after them.
 */
#include "platform/text/AttributedString.h"

#include "platform/text/RichTextAttributes.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// How much room a gap gets when it grows: enough for a long typing session between moves,
// a small share of a huge text.
constexpr qsizetype MinimumGap = 4096;
constexpr qsizetype MaximumGap = 1 << 20;

// Characters put in beside a picture take its attributes, but the picture itself only ever
// sits on an attachment character.
void keepAttachmentsOnTheirCharacters(const AttributedString &text, AttributeRuns &runs,
                                      Range inserted)
{
    // Testing the first inserted character is enough, because the replacement has just given all
    // of them the same attributes.
    if (inserted.isEmpty() ||
        !runs.attributesAt(inserted.location).contains(AttachmentAttributeName))
        return;
    qsizetype from = inserted.location;
    // Runs one step past the last character to close the final stretch. If "ab", a picture and "c"
    // go in at 5, the attribute is removed from {5, 2} and {8, 1} and stays on 7.
    for (qsizetype at = inserted.location; at <= inserted.end(); ++at) {
        if (at < inserted.end() && text.characterAt(at) != QChar(AttachmentCharacter))
            continue;
        if (at > from)
            runs.removeAttribute(Range{from, at - from}, AttachmentAttributeName);
        from = at + 1;
    }
}
} // namespace

AttributedString::AttributedString(const QString &string, const Attributes &attributes)
    : m_string(string), m_runs(string.size(), attributes)
{
}

Range AttributedString::clamped(Range range) const
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length());
    return Range{location, std::clamp<qsizetype>(range.length, 0, length() - location)};
}

const QString &AttributedString::string() const
{
    if (m_gapLength > 0) {
        // A gap at the end is just the buffer's tail, which the resize cuts off.
        moveGap(length());
        m_string.resize(m_gapStart);
        m_gapLength = 0;
    }
    return m_string;
}

QString AttributedString::mid(qsizetype location, qsizetype length) const
{
    const Range range = clamped(Range{location, length});
    // A range on one side of the gap is copied in one piece; only one that straddles it is joined
    // from two.
    if (range.end() <= m_gapStart || range.location >= m_gapStart)
        return m_string.mid(range.location < m_gapStart ? range.location
                                                        : range.location + m_gapLength,
                            range.length);
    QString result;
    result.reserve(range.length);
    result.append(QStringView(m_string).mid(range.location, m_gapStart - range.location));
    // With the gap at 4, 3 long, the range {2, 5} takes two characters from index 2 and three from
    // index 7.
    result.append(QStringView(m_string).mid(m_gapStart + m_gapLength, range.end() - m_gapStart));
    return result;
}

QStringView AttributedString::view(Range range) const
{
    range = clamped(range);
    // The gap goes to the nearer end of the range, so the shorter part is moved: for a gap at 4
    // and the range {2, 5} it goes to 2.
    if (range.location < m_gapStart && range.end() > m_gapStart)
        moveGap(m_gapStart - range.location <= range.end() - m_gapStart ? range.location
                                                                        : range.end());
    const qsizetype at =
        range.location < m_gapStart ? range.location : range.location + m_gapLength;
    return QStringView(m_string).mid(at, range.length);
}

// Slides the characters between the old and the new place across the gap. Source and target
// overlap when more characters move than the gap is long, hence memmove. A gap of length zero only
// changes its position.
void AttributedString::moveGap(qsizetype to) const
{
    if (to == m_gapStart)
        return;
    if (m_gapLength > 0) {
        QChar *data = m_string.data();
        if (to < m_gapStart)
            std::memmove(data + to + m_gapLength, data + to,
                         size_t(m_gapStart - to) * sizeof(QChar));
        else
            std::memmove(data + m_gapStart, data + m_gapStart + m_gapLength,
                         size_t(to - m_gapStart) * sizeof(QChar));
    }
    m_gapStart = to;
}

void AttributedString::openGap(qsizetype minimumLength)
{
    if (m_gapLength >= minimumLength)
        return;
    // The gap grows to a 64th of the text within the two limits, or to minimumLength if that is
    // more: 640000 characters give 10000, anything under 262144 gives 4096.
    const qsizetype extra =
        std::max(minimumLength, std::clamp<qsizetype>(length() / 64, MinimumGap, MaximumGap)) -
        m_gapLength;
    // Measured before the resize, which changes size().
    const qsizetype tail = m_string.size() - m_gapStart - m_gapLength;
    // Grown by the gap alone: resize's own growth would add a quarter of a large text.
    m_string.reserve(m_string.size() + extra);
    m_string.resize(m_string.size() + extra);
    QChar *data = m_string.data();
    std::memmove(data + m_string.size() - tail, data + m_gapStart + m_gapLength,
                 size_t(tail) * sizeof(QChar));
    m_gapLength += extra;
}

// The buffer only; the runs are the caller's. A new whole text is shared, not copied.
void AttributedString::replaceInBuffer(Range range, const QString &string)
{
    if (range.location == 0 && range.length == length()) {
        m_string = string;
        m_gapStart = 0;
        m_gapLength = 0;
        return;
    }
    moveGap(range.location);
    // The replaced characters lie directly behind the gap and are dropped by widening it over
    // them.
    m_gapLength += range.length;
    openGap(string.size());
    std::memcpy(m_string.data() + m_gapStart, string.data(), size_t(string.size()) * sizeof(QChar));
    m_gapStart += string.size();
    m_gapLength -= string.size();
}

void AttributedString::replaceCharacters(Range range, const QString &string)
{
    range = clamped(range);
    m_runs.replace(range, string.size());
    replaceInBuffer(range, string);
    // Must follow the buffer update, since it reads the new characters.
    keepAttachmentsOnTheirCharacters(*this, m_runs, Range{range.location, string.size()});
}

void AttributedString::replaceCharacters(Range range, const AttributedString &string)
{
    range = clamped(range);
    // The new characters start without attributes, so nothing from the replaced text shows through
    // where the inserted string has none.
    m_runs.replace(range, string.length(), {});
    replaceInBuffer(range, string.string());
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
    result.m_string = mid(range.location, range.length);
    result.m_runs = m_runs.slice(range);
    return result;
}

bool AttributedString::operator==(const AttributedString &other) const
{
    if (length() != other.length() || string() != other.string())
        return false;
    bool same = true;
    m_runs.enumerate(Range{0, length()}, [&](Range run, const Attributes &attributes) {
        Range theirs;
        // One lookup settles a whole run: equal attributes at its start, on a run of theirs that
        // reaches at least as far, cover every character of it.
        same = other.attributesAt(run.location, &theirs) == attributes && theirs.end() >= run.end();
        return same;
    });
    return same;
}

} // namespace platform
