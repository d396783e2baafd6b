// Whether a tab stop falls inside a laid-out character: the geometry test that decides where
// spaces may become a tab. Pure: positions come from the caller's layout.
#pragma once

#include "platform/ArchivedParagraphText.h"

#include <QList>

namespace tools {

struct CharacterSpan
{
    double left = 0;       // the character's left edge, less the line fragment padding
    double next = 0;       // the next character's left edge (the line's end for the last one)
    double lineRight = 0;  // the right edge of the line, less the padding
    bool afterTab = false; // the character before it is a tab
};

// A stop hits when left <= stop < next. Left-aligned stops are tried first, then the default
// stops past the last of them (none for an interval of 0 or less). A character right after a
// tab never hits: that tab already reaches the stop.
bool isCharacterInTabStop(const CharacterSpan &character, const QList<platform::TabStop> &stops,
                          double defaultTabInterval);

} // namespace tools
