// What the list keeps for one marked range besides the range itself: the paragraph index (line
// feeds before the mark; -1 while not counted). Its excerpt is the file node's.
#pragma once

#include <QtGlobal>

struct Vx5ItemMark
{
    qint32 paraNum = -1;
};
