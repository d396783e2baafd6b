// The HTML menu's plug-in commands and the compare command: each goes to the loaded plug-in
// with this document.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentPlugins.h"

namespace {

// Does nothing when no plug-in set is installed, so the commands built on it need no null check of
// their own.
void sendHTMLPluginAction(Vx5Document *document, const char *command)
{
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->performHTMLAction(document, QByteArray(command));
}
} // namespace

// The # operator turns the method name into the command string, so checkLinks(QAction *) sends
// "checkLinks". Renaming a method in the list below therefore also changes the command the plug-in
// receives.
#define VX_HTML_PLUGIN_ACTION(name)                                                                \
    void Vx5Document::name(QAction *)                                                              \
    {                                                                                              \
        sendHTMLPluginAction(this, #name);                                                         \
    }

VX_HTML_PLUGIN_ACTION(validateHTML)
VX_HTML_PLUGIN_ACTION(checkLinks)
VX_HTML_PLUGIN_ACTION(checkBoth)
VX_HTML_PLUGIN_ACTION(recursiveCheck)
VX_HTML_PLUGIN_ACTION(selectTag)
VX_HTML_PLUGIN_ACTION(selectPairTag)
VX_HTML_PLUGIN_ACTION(selectElement)
VX_HTML_PLUGIN_ACTION(htmlElementHelp)
VX_HTML_PLUGIN_ACTION(beautifyHTML)
VX_HTML_PLUGIN_ACTION(beautifyHTMLSelection)
VX_HTML_PLUGIN_ACTION(minimizeHTML)
VX_HTML_PLUGIN_ACTION(orderFrontHTMLColorPanel)
VX_HTML_PLUGIN_ACTION(toEntityReference)
VX_HTML_PLUGIN_ACTION(toEntityReference2)
VX_HTML_PLUGIN_ACTION(editSelectedTag)
VX_HTML_PLUGIN_ACTION(openVxHTML)
VX_HTML_PLUGIN_ACTION(makeNewTable)
VX_HTML_PLUGIN_ACTION(makeTableFromCSV)
VX_HTML_PLUGIN_ACTION(makeOrderedList)
VX_HTML_PLUGIN_ACTION(makeUnorderedList)
VX_HTML_PLUGIN_ACTION(makeDefinitionList)

#undef VX_HTML_PLUGIN_ACTION

void Vx5Document::openComparePanel(QAction *)
{
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->openComparePanel(this);
}

// True means the plug-in handled the click. Without a plug-in, or when the document is not HTML
// source, the answer is false and the plug-in is not asked.
bool Vx5Document::pluginTookClickAtIndex(qsizetype index)
{
    Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed();
    // The pointer test must stay first, because the last operand calls through it.
    return plugins && isHTMLSource() && plugins->relativeURLJumpForIndex(this, index);
}

// The condition here is wider than for clicks: plain text of whatever kind passes the address on,
// and only rich text is refused.
bool Vx5Document::pluginTookStyleSheetAddress(const QString &address)
{
    Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed();
    return plugins && !isRichText() && plugins->openCSSRelativeURLString(this, address);
}
