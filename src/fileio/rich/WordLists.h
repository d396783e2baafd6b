// The lists of a Word 97–2003 document: the list table (each list's levels, with their number
// formats and the text around the numbers) and the list format table that paragraphs name.
#pragma once

#include "fileio/rich/ListMarkers.h"
#include "fileio/rich/WordFib.h"

#include <QHash>

namespace rich::word {

class WordLists
{
public:
    // Damaged tables give no lists rather than refusing the document.
    static WordLists parse(const ByteView &table, FcLcb lists, FcLcb formats);

    // The marker of the next item of the paragraph's list; empty for none.
    QString nextMarker(int listFormat, int level);

private:
    void readLists(const ByteView &table, FcLcb lists);
    void readFormats(const ByteView &table, FcLcb formats);

    QHash<qint32, QList<ListLevel>> m_levels; // by list identifier
    QList<qint32> m_formats;                  // each format's list identifier
    ListMarkers m_markers;
};

} // namespace rich::word
