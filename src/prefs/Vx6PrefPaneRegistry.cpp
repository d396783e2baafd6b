/*
 * Lists the built-in panes in one table, pairing each pane's names with the function that makes
 * its view.
 */
#include "prefs/Vx6PrefPaneRegistry.h"

// The table is built on the first call and shared afterwards, so the reference stays valid.
// Identifiers must be unique, as the window's addPane() refuses a second one.
// Vx6PrefPane::willSelect() and the window's toolbar list compare them as literal text, so a
// rename has to be made there too.
const std::vector<Vx6PrefPaneRow> &builtInPrefPanes()
{
    // One line per pane: a pane gets its view by naming its factory in its own row.
    static const std::vector<Vx6PrefPaneRow> rows = {
        {"General", "General", "Application", "GeneralImage", makeGeneralPrefView},
        {"New Document", "New Document", "Application", "NewDocImage", makeNewDocPrefView},
        {"Open", "Open", "Application", "OpenFolder", makeOpenPrefView},
        {"Print", "Print", "Application", "print", makePrintPrefView},
        {"Save", "Save", "Application", "SaveDocumentItemImage", makeSavePrefView},
        {"Key Bindings", "Key Bindings", "Edit", "KeyBindIcon", makeKeyBindPrefView},
        {"Find", "Find", "Edit", "FindPrefIcon", makeFindPrefView},
        {"Completion", "Completion", "Edit", "completion", makeCompletionPrefView},
        {"Wordwrap", "Wordwrap", "Edit", "WordwrappingPrefIcon", makeWordwrapPrefView},
        {"Encoding", "Encoding", "View", "encoding", makeEncoding2PrefView},
        {"HTML", "HTML", "View", "htmlPrefIcon", makeHTMLPrefView},
        {"Coloring", "Coloring", "View", "ColoringPrefIcon", makeColoringPrefView},
        {"AutoIndex", "Auto Index", "View", "autoIndexPrefIcon", makeAutoIndexPrefView},
    };
    return rows;
}
