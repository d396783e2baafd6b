// The text tools the four text services run, installed by the text tools when they are built.
// An empty member means the tool is not there yet: its service answers an error saying so.
#pragma once

#include "platform/Range.h"

#include <functional>

class Vx5Document;

struct Vx5ServiceTextTools
{
    // Runs the tool over the range of the document's text. fromServicesMenu: the tool must
    // ask nothing (no option sheet), since nobody sits at the window.
    using Tool = std::function<void(Vx5Document *, platform::Range, bool fromServicesMenu)>;

    Tool doAddPrefixWithWrapping;
    Tool doRemoveLFandTab;
    Tool doUnifyCharWidth;
    Tool doHardWrapLines;

    static Vx5ServiceTextTools &shared();
};
