// The built-in preferences panes, in the order of the window's previous and next buttons.
#pragma once

#include <vector>

class Vx6PrefController;
class Vx6PrefPaneView;

using Vx6PrefViewFactory = Vx6PrefPaneView *(*)(Vx6PrefController *prefController);

struct Vx6PrefPaneRow
{
    const char *identifier;
    const char *labelKey; // in the string table "PrefToolBar"
    const char *category;
    const char *iconName;
    Vx6PrefViewFactory makeView; // nullptr while the pane has no view
};

const std::vector<Vx6PrefPaneRow> &builtInPrefPanes();

// Each pane view defines its factory beside its class.
Vx6PrefPaneView *makeGeneralPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeNewDocPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeOpenPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makePrintPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeSavePrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeKeyBindPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeFindPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeCompletionPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeWordwrapPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeEncoding2PrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeHTMLPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeColoringPrefView(Vx6PrefController *prefController);
Vx6PrefPaneView *makeAutoIndexPrefView(Vx6PrefController *prefController);
