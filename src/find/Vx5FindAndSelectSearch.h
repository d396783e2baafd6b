// What find-and-select selects: each range to search is searched alone through the find model's
// find all, and its matches become the matches themselves, the gaps between them, the paragraphs
// that hold them or the other paragraphs of the range. No widget is involved.
#pragma once

#include "platform/Regex.h"
#include "tools/RangeArrays.h"

#include <QString>
#include <QVector>

class Vx5Document;
class Vx5TextFinder;

class Vx5FindAndSelectSearch
{
public:
    // The indexes of the selection-type pop-up.
    enum SelectionType { Matches = 0, Gaps = 1, MatchParagraphs = 2, OtherParagraphs = 3 };

    struct Settings
    {
        QString findString;
        unsigned findOptions = 0; // bits of FindOption; WholeText searches the whole text
        platform::Regex::Options regExpOptions = platform::Regex::NegateSingleLine;
        qint64 regExpSyntax = 0;
        quint32 regEscapeChar = '\\';
        int selectionType = Matches;
    };

    // The selected ranges, or the whole text alone when the first one is empty or the option
    // word asks for the whole text.
    static RangeArray rangesToSearch(const QVector<platform::Range> &selected, qsizetype length,
                                     unsigned findOptions);
    // The ranges one searched range gives for the matches found in it; the gap types may hold
    // empty ranges.
    static RangeArray rangesForType(int selectionType, const RangeArray &matches,
                                    platform::Range searched, const QString &text);
    // Searches every range of the document's selection (or its whole text) and answers the
    // ranges of the type, in order, empty ones included. False when the search failed (the
    // pattern was too complex for the engine).
    static bool search(Vx5TextFinder &finder, Vx5Document &document, const Settings &settings,
                       RangeArray &found);
    // The ranges a text view can take as its selection: sorted, non-empty, overlaps merged; an
    // insertion point at the first range when none holds characters.
    static QVector<platform::Range> selectableRanges(const RangeArray &ranges);
};
