// The excerpt a mark shows in the list: its line from at most 24 characters before the mark to
// the line's end, the marked characters highlighted, tabs shown as "\t" and form feeds as
// spaces. Built from a bounded stretch of the text, so a mark deep inside a very long line costs
// no more than one on a short line.
#pragma once

#include "platform/Range.h"

#include <QString>
#include <QStringView>

struct MarkExcerpt
{
    QString text;
    platform::Range highlight; // within text

    static constexpr qsizetype LeadLength = 24;
    // A line longer than this is cut here: a list row never shows more.
    static constexpr qsizetype MaximumLength = 512;

    static MarkExcerpt make(QStringView text, platform::Range mark);
};
