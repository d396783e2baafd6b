// What the list shows for one marked range besides the range itself: the paragraph index
// (line feeds before the mark; -1 while not counted) and the excerpt of its line.
#pragma once

#include "find/marklist/MarkExcerpt.h"

struct Vx5ItemMark
{
    qint32 paraNum = -1;
    MarkExcerpt paragraphContents;
};
