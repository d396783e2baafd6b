// The counts the document drawer shows: words, visible characters and bytes of the text and of
// the selection, and the selected characters. A pure function of a copy of the text and of the
// selected ranges, so the drawer's counting thread can call it while the user types on.
#pragma once

#include "platform/Range.h"

#include <QStringView>
#include <QVector>

struct Vx5TextStatistics
{
    qint32 wordsInSelection = 0;
    qint32 wordsInDocument = 0;
    qint32 visiblesInSelection = 0;
    qint32 visiblesInDocument = 0;
    qint32 bytesInSelection = 0;
    qint32 bytesInDocument = 0;
    qint32 charactersInSelection = 0;

    // ranges: the selected ranges in order, not overlapping.
    static Vx5TextStatistics count(QStringView text, const QVector<platform::Range> &ranges);
};
