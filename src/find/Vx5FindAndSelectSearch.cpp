/*
 * Works out which ranges of a document to select. search() asks rangesToSearch where to look, runs
 * the finder over each range by itself and lets rangesForType turn the matches into the wanted
 * kind of range. selectableRanges is a separate last step, since the collected ranges may be empty
 * or overlap. No state is kept here between calls.
 */
#include "find/Vx5FindAndSelectSearch.h"

#include "document/Vx5Document.h"
#include "fileio/TextHelpers.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5TextFinder.h"
#include "platform/text/TextViewBase.h"

#include <algorithm>

using platform::Range;

RangeArray Vx5FindAndSelectSearch::rangesToSearch(const QVector<Range> &selected, qsizetype length,
                                                  unsigned findOptions)
{
    // Only the first selected range is tested; a length of 0 there means a bare insertion point.
    if (selected.isEmpty() || selected.first().length == 0 || (findOptions & FindOption::WholeText))
        return {Range{0, length}};
    return RangeArray(selected.cbegin(), selected.cend());
}

RangeArray Vx5FindAndSelectSearch::rangesForType(int selectionType, const RangeArray &matches,
                                                 Range searched, const QString &text)
{
    switch (selectionType) {
    case Gaps:
        return invertRangeArray(searched, matches);
    case MatchParagraphs:
        return expandToParagraphRangeArray(text, matches);
    case OtherParagraphs:
        // The searched range is widened to whole paragraphs first, because the matches' paragraphs
        // can reach beyond it when it starts or ends inside one.
        return invertRangeArray(paragraphRangeForRange(text, searched),
                                expandToParagraphRangeArray(text, matches));
    default:
        return matches;
    }
}

bool Vx5FindAndSelectSearch::search(Vx5TextFinder &finder, Vx5Document &document,
                                    const Settings &settings, RangeArray &found)
{
    platform::TextViewBase *view = document.firstTextView();
    if (!view)
        return false;
    const QString text = view->string();
    for (const Range range :
         rangesToSearch(view->selectedRanges(), text.size(), settings.findOptions)) {
        const RangeArray matches = finder.findAllRanges(
            settings.findString, range, settings.findOptions, settings.regExpOptions,
            settings.regExpSyntax, settings.regEscapeChar, false, &document);
        // found may already hold the ranges of earlier rounds, so a false result can leave it
        // partly filled.
        if (finder.lastSearchWasTooComplex())
            return false;
        found += rangesForType(settings.selectionType, matches, range, text);
    }
    return true;
}

QVector<Range> Vx5FindAndSelectSearch::selectableRanges(const RangeArray &ranges)
{
    QVector<Range> sorted;
    for (const Range range : ranges) {
        if (range.length > 0)
            sorted.append(range);
    }
    // With nothing but empty ranges, the first in the caller's order gives the insertion point.
    if (sorted.isEmpty())
        return ranges.isEmpty() ? QVector<Range>{}
                                : QVector<Range>{Range{ranges.first().location, 0}};
    std::sort(sorted.begin(), sorted.end(),
              [](Range a, Range b) { return a.location < b.location; });
    QVector<Range> merged{sorted.first()};
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        Range &last = merged.last();
        // Ranges that only touch stay apart: {0, 5} and {3, 4} become {0, 7}, while {0, 3} and {3,
        // 2} remain two. Comparing with the last merged range is enough because of the sort.
        if (sorted.at(i).location < last.end())
            last.length = std::max(last.end(), sorted.at(i).end()) - last.location;
        else
            merged.append(sorted.at(i));
    }
    return merged;
}
