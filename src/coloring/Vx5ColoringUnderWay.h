// A colouring pass over a long range under way, carried from one part to the next (a long
// text is coloured a slice at a time): the engine's pass, where its text begins and how far its
// marks are shown.
#pragma once

#include "coloring/Vx5ColoringPass.h"

#include <memory>

struct Vx5ColoringUnderWay
{
    std::unique_ptr<Vx5ColoringPass> pass; // none before the first part and after the last
    qsizetype base = 0;                    // where the pass's text begins in the whole text
    qint64 passNumber = 0;
    qsizetype shownUpTo = 0; // the pass's marks before it are shown

    bool isUnderWay() const { return pass != nullptr; }
    void clear() { *this = Vx5ColoringUnderWay(); }
};
