// Turning one list of text ranges into another: find-all records into selection ranges, the
// gaps around ranges, ranges widened to paragraphs, and ranges recorded from the end of a text
// (while changing several ranges from the last to the first) back into ranges from its start.
// Every helper leaves its input alone, keeps its order and never fails.
#pragma once

#include "platform/Range.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace platform {
class TextStorage;
}

using RangeArray = QList<platform::Range>;

// One range per find-all record ({"loc": 1-based location, "len": length}), in record order.
RangeArray convertRangeArray(const QVariantList &records);
// The gaps of whole around the listed ranges (ascending, not overlapping, inside whole): always
// one range more than the list, empty gaps included.
RangeArray invertRangeArray(platform::Range whole, const RangeArray &ranges);
// The whole paragraphs each range touches; consecutive entries whose paragraphs overlap merge.
RangeArray expandToParagraphRangeArray(const QString &text, const RangeArray &ranges);
// The ranges that hold characters (the selected ranges that a command works on).
RangeArray nonEmptyRanges(const QList<platform::Range> &ranges);
// End-relative ranges (location: the characters behind the range up to the end of the text)
// measured from the start of the text as it is now.
RangeArray convertRangesFromStart(qsizetype textLength, const RangeArray &endRelativeRanges);
RangeArray convertRangesFromStart(const platform::TextStorage &storage,
                                  const RangeArray &endRelativeRanges);
