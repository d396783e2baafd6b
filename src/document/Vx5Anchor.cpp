/*
 * Stores bookmark anchors as attribute values in the text and finds them by walking its attribute
 * runs. anchorRuns does the walk; findRangeOfBookMark searches its result, and
 * removeAnchorOfIdentifier clears the range found there. No index is kept, so a lookup reflects
 * the text as it is passed in.
 */
#include "document/Vx5Anchor.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QDateTime>

using platform::Range;

Vx5Anchor Vx5Anchor::make(const QString &displayName)
{
    // Two anchors made within the clock's resolution would share an identity.
    static double lastIdentifier = 0;
    double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // A clock that stands still or runs back gives the last identifier plus 0.001, so two calls at
    // 5.000 give 5.000 and 5.001.
    if (now <= lastIdentifier)
        now = lastIdentifier + 0.001;
    lastIdentifier = now;
    return Vx5Anchor{now, displayName};
}

std::optional<Vx5Anchor> Vx5Anchor::fromVariant(const QVariant &value)
{
    // value() would turn a foreign type into a default anchor with identifier 0, so the type is
    // checked first.
    if (value.metaType() != QMetaType::fromType<Vx5Anchor>())
        return std::nullopt;
    return value.value<Vx5Anchor>();
}

namespace Vx5Anchors {

QList<Vx5AnchorRun> anchorRuns(const platform::AttributedString &text)
{
    return anchorRuns(text, Range{0, text.length()});
}

QList<Vx5AnchorRun> anchorRuns(const platform::AttributedString &text, Range within)
{
    QList<Vx5AnchorRun> runs;
    text.runs().enumerate(within, [&](Range range, const platform::Attributes &attributes) {
        const auto anchor = Vx5Anchor::fromVariant(attributes.value(Vx5Anchor::attributeName()));
        if (!anchor)
            return true;
        // Both identifier and name must match: runs 0-3 and 3-5 of one anchor become 0-5, while a
        // gap starts a new entry.
        if (!runs.isEmpty() && runs.last().anchor == *anchor &&
            runs.last().range.end() == range.location)
            runs.last().range.length += range.length; // runs split by other attributes
        else
            runs.append({*anchor, range});
        return true;
    });
    return runs;
}

Range findRangeOfBookMark(const platform::AttributedString &text, double identifier)
{
    for (const Vx5AnchorRun &run : anchorRuns(text)) {
        if (run.anchor.identifier == identifier)
            return run.range;
    }
    return Range{platform::NotFound, 0};
}

void removeAnchorOfIdentifier(platform::TextStorage &storage, double identifier)
{
    const Range range = findRangeOfBookMark(storage.attributedString(), identifier);
    if (range.location != platform::NotFound)
        storage.removeAttribute(range, Vx5Anchor::attributeName());
}

void removeAllAnchors(platform::TextStorage &storage)
{
    storage.removeAttribute(Range{0, storage.length()}, Vx5Anchor::attributeName());
}

} // namespace Vx5Anchors
