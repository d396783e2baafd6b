/*
 * Derives new range lists in one pass over the input, by offset arithmetic and, for paragraphs, a
 * lookup in the text. Nothing is sorted or checked, so callers must pass lists in the order each
 * function expects.
 */
#include "tools/RangeArrays.h"

#include "fileio/TextHelpers.h"
#include "platform/text/TextStorage.h"

#include <QVariantMap>

using platform::Range;

RangeArray convertRangeArray(const QVariantList &records)
{
    RangeArray ranges;
    ranges.reserve(records.size());
    for (const QVariant &record : records) {
        const QVariantMap entry = record.toMap();
        // Records count from 1 and ranges from 0: loc 5 with len 3 gives {4, 3}.
        ranges.append(Range{entry.value(QStringLiteral("loc")).toLongLong() - 1,
                            entry.value(QStringLiteral("len")).toLongLong()});
    }
    return ranges;
}

// Whole {0, 10} with {2, 3} and {7, 3} gives {0, 2}, {5, 2} and the empty {10, 0}.
RangeArray invertRangeArray(Range whole, const RangeArray &ranges)
{
    RangeArray gaps;
    gaps.reserve(ranges.size() + 1);
    qsizetype cursor = whole.location;
    for (const Range &range : ranges) {
        gaps.append(Range{cursor, range.location - cursor});
        cursor = range.end();
    }
    gaps.append(Range{cursor, whole.end() - cursor});
    return gaps;
}

RangeArray expandToParagraphRangeArray(const QString &text, const RangeArray &ranges)
{
    RangeArray paragraphs;
    // An empty range, so the first intersection has no length and removeLast is not reached on an
    // empty list.
    Range previous{0x7FFFFFFF, 0};
    for (const Range &range : ranges) {
        Range paragraph = paragraphRangeForRange(text, range);
        // Looking at the last entry is enough while the ranges ascend. Paragraphs that merely
        // touch share no character and stay separate.
        if (paragraph.intersection(previous).length > 0) {
            paragraphs.removeLast();
            paragraph = paragraph.united(previous);
        }
        paragraphs.append(paragraph);
        previous = paragraph;
    }
    return paragraphs;
}

RangeArray nonEmptyRanges(const QList<Range> &ranges)
{
    RangeArray result;
    for (const Range &range : ranges) {
        if (range.length > 0)
            result.append(range);
    }
    return result;
}

// In a text of 20 characters, {5, 3} becomes {12, 3}, as 20 - 5 - 3 is 12.
RangeArray convertRangesFromStart(qsizetype textLength, const RangeArray &endRelativeRanges)
{
    RangeArray ranges;
    ranges.reserve(endRelativeRanges.size());
    for (const Range &range : endRelativeRanges)
        ranges.append(Range{textLength - range.location - range.length, range.length});
    return ranges;
}

RangeArray convertRangesFromStart(const platform::TextStorage &storage,
                                  const RangeArray &endRelativeRanges)
{
    return convertRangesFromStart(storage.length(), endRelativeRanges);
}
