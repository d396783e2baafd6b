/*
 * Passes what happens in a document on to the two plug-ins and brings their answers back. Each
 * event or question reads gVetrix or gComparo at the time of the call, so plug-ins may be loaded
 * or dropped in between without telling this object. An absent plug-in is skipped, and questions
 * then get false or no value. Menu items are routed by the number they carry, HTML commands by
 * name through a table.
 */
#include "plugins/Vx5PluginDocumentLink.h"

#include "document/Vx5Document.h"
#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5PluginManager.h"
#include "plugins/Vx5VetrixPlugin.h"

#include <QAction>

#include <functional>
#include <map>

namespace {
// Both ranges include their ends and do not overlap, so a tag belongs to one plug-in at most:
// 200000 goes to gVetrix, 119995 to gComparo, 119989 to neither.
constexpr int kFirstVetrixTag = 200000;
constexpr int kLastVetrixTag = 299999;
constexpr int kFirstComparoTag = 119990;
constexpr int kLastComparoTag = 119999;

using HTMLAction = std::function<void(Vx5VetrixPlugin *, Vx5Document *)>;

const std::map<QByteArray, HTMLAction> &htmlActions()
{
    using P = Vx5VetrixPlugin;
    using D = Vx5Document;
    // Built on the first call and kept. Two pairs share a plug-in method and differ by its flag:
    // beautifyHTML passes true and beautifyHTMLSelection false, toEntityReference passes false and
    // toEntityReference2 true. The entries from editSelectedTag down do not pass the document on.
    static const std::map<QByteArray, HTMLAction> table = {
        {"validateHTML", [](P *p, D *d) { p->validateHTMLFor(d); }},
        {"checkLinks", [](P *p, D *d) { p->checkLinksFor(d); }},
        {"checkBoth", [](P *p, D *d) { p->checkBothFor(d); }},
        {"recursiveCheck", [](P *p, D *d) { p->recursiveCheckFor(d); }},
        {"selectTag", [](P *p, D *d) { p->selectTagFor(d); }},
        {"selectPairTag", [](P *p, D *d) { p->selectPairTagFor(d); }},
        {"selectElement", [](P *p, D *d) { p->selectElementFor(d); }},
        {"htmlElementHelp", [](P *p, D *d) { p->htmlElementHelpFor(d); }},
        {"beautifyHTML", [](P *p, D *d) { p->beautifyHTMLFor(d, true); }},
        {"beautifyHTMLSelection", [](P *p, D *d) { p->beautifyHTMLFor(d, false); }},
        {"minimizeHTML", [](P *p, D *d) { p->minimizeHTMLFor(d); }},
        {"orderFrontHTMLColorPanel", [](P *p, D *d) { p->orderFrontHTMLColorPanelFor(d); }},
        {"toEntityReference", [](P *p, D *d) { p->toEntityReferenceFor(d, false); }},
        {"toEntityReference2", [](P *p, D *d) { p->toEntityReferenceFor(d, true); }},
        {"editSelectedTag", [](P *p, D *) { p->editSelectedTag(); }},
        {"openVxHTML", [](P *p, D *) { p->openVxHTML(); }},
        {"makeNewTable", [](P *p, D *) { p->makeNewTable(); }},
        {"makeTableFromCSV", [](P *p, D *) { p->makeTableFromCSV(); }},
        {"makeOrderedList", [](P *p, D *) { p->makeOrderedList(); }},
        {"makeUnorderedList", [](P *p, D *) { p->makeUnorderedList(); }},
        {"makeDefinitionList", [](P *p, D *) { p->makeDefinitionList(); }},
    };
    return table;
}
} // namespace

Vx5PluginDocumentLink *Vx5PluginDocumentLink::shared()
{
    static Vx5PluginDocumentLink link;
    return &link;
}

void Vx5PluginDocumentLink::documentDidOpen(Vx5Document *document)
{
    // Rich text documents are announced as well, although their name changes and edits are held
    // back from this plug-in.
    if (gVetrix)
        gVetrix->documentDidOpened(document);
}

void Vx5PluginDocumentLink::documentNameDidChange(Vx5Document *document)
{
    if (gVetrix && !document->isRichText())
        gVetrix->documentNameChanged(document);
}

void Vx5PluginDocumentLink::documentDidEdit(Vx5Document *document, platform::Range range,
                                            qsizetype changeInLength)
{
    // The rich text test applies to gVetrix alone; gComparo gets the edits of rich text documents
    // too.
    if (gVetrix && !document->isRichText())
        gVetrix->documentDidEdited(document, range, changeInLength);
    if (gComparo)
        gComparo->documentDidEdited(document, range, changeInLength);
}

void Vx5PluginDocumentLink::documentWillClose(Vx5Document *document)
{
    // Sent for rich text too, matching documentDidOpen(), which announced those documents.
    if (gVetrix)
        gVetrix->documentDidClosed(document);
    if (gComparo)
        gComparo->documentDidClosed(document);
}

void Vx5PluginDocumentLink::documentDidChangeEditable(Vx5Document *document, bool editable)
{
    if (gComparo)
        gComparo->documentDidEditable(editable, document);
}

void Vx5PluginDocumentLink::documentWillChangeSelection(Vx5Document *document,
                                                        platform::Range range)
{
    if (gComparo && gComparo->capabilities() & Vx5PluginCapability::DocumentWillChangeSelection)
        gComparo->documentWillChangeSelection(document, range);
}

std::optional<bool> Vx5PluginDocumentLink::validatePluginMenuItem(QAction *item,
                                                                  const Vx5Document *document)
{
    // An item without a number reads as 0, which lies in neither range and ends in std::nullopt.
    const int tag = item->data().toInt();
    // The plug-ins take the document as theirs to work on; validation itself changes nothing.
    auto *subject = const_cast<Vx5Document *>(document);
    // A tag in this range with gVetrix absent falls through, fails the second range test and also
    // ends in std::nullopt, which is not the same as a plug-in answering false.
    if (gVetrix && tag >= kFirstVetrixTag && tag <= kLastVetrixTag)
        return gVetrix->validateMenuItem(item, subject);
    if (gComparo && tag >= kFirstComparoTag && tag <= kLastComparoTag)
        return gComparo->validateMenuItem(item, subject);
    return std::nullopt;
}

bool Vx5PluginDocumentLink::comparisonWindowIsKey()
{
    return gComparo && gComparo->isKeyWindow();
}

void Vx5PluginDocumentLink::performHTMLAction(Vx5Document *document, const QByteArray &command)
{
    // An unknown command, like a missing plug-in, does nothing.
    const auto found = htmlActions().find(command);
    if (gVetrix && found != htmlActions().end())
        found->second(gVetrix, document);
}

void Vx5PluginDocumentLink::openComparePanel(QObject *documentOrController)
{
    if (gComparo)
        gComparo->openComparePanel(documentOrController);
}

bool Vx5PluginDocumentLink::relativeURLJumpForIndex(Vx5Document *document, qsizetype index)
{
    return gVetrix && gVetrix->relativeURLJumpForIndex(index, document);
}

bool Vx5PluginDocumentLink::openCSSRelativeURLString(Vx5Document *document, const QString &address)
{
    // False stands for three cases: no plug-in, one that did not declare this optional message, or
    // one that was asked and answered false.
    return gVetrix && gVetrix->capabilities() & Vx5PluginCapability::OpenCSSRelativeURLString &&
           gVetrix->openCSSRelativeURLString(address, document);
}
