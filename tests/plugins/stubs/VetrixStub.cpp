// A proofreading plug-in that records every message and does nothing else.
#include "StubRecorder.h"
#include "plugins/Vx5VetrixPlugin.h"

#include <QAction>

using platform::Range;
using stub::id;

// Stands in for the proofreading plug-in: nearly every call is written as one line of text through
// note() and the shared recorder, and nothing is checked or changed in the document. Questions get
// a fixed answer or one the tests set beforehand as a dynamic property. The one piece of state of
// its own is the toolbar action, made on first request. Tests compare whole lines, so the wording,
// letter case and order of the figures are what they depend on.
class VetrixStub : public QObject, public Vx5VetrixPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Vx5VetrixPlugin_iid FILE "stub_metadata.json")
    Q_INTERFACES(Vx5VetrixPlugin)

public:
    void note(const QString &message) { stub::record(this, message); }
    // The space and the address are joined into a QString before the message is added, since a
    // const char pointer plus a character would be pointer arithmetic.
    void note(const char *message, const void *document) { note(message + (' ' + id(document))); }

    // Unlike the comparison stub, this one declares OpenCSSRelativeURLString and not
    // DocumentWillChangeSelection.
    Vx5PluginCapabilities capabilities() const override
    {
        return Vx5PluginCapability::RemovalQuery | Vx5PluginCapability::SetupForPrefController |
               Vx5PluginCapability::CheckForUpdates | Vx5PluginCapability::OpenCSSRelativeURLString;
    }
    void setVetrixBundle(const QString &path) override { note("setVetrixBundle " + path); }
    void setDocumentController(Vx5DocumentController *c) override
    {
        note("setDocumentController", c);
    }
    bool initialize(Vx5DocumentController *c) override
    {
        // Recorded before the outcome is decided, so a build that refuses to initialize still
        // shows that it was asked.
        note("initialize", c);
#ifdef VX_STUB_FAIL_INITIALIZE
        // Defining VX_STUB_FAIL_INITIALIZE when building gives a plug-in that loads as a library
        // but turns its controller down.
        return false;
#else
        return true;
#endif
    }
    bool removeVetrix() override
    {
        note("removeVetrix");
        // The environment is read at each call, and anything that does not start with '1' means
        // no.
        return stub::environmentSays("VX_STUB_REMOVE_VETRIX");
    }
    void documentDidOpened(Vx5Document *d) override
    {
        note("documentDidOpened", d);
    }
    void documentNameChanged(Vx5Document *d) override
    {
        note("documentNameChanged", d);
    }
    void documentDidEdited(Vx5Document *d, Range r, qsizetype delta) override
    {
        // Written as document, location, length, delta: an edit at 4 of length 2 with delta -1
        // ends in "4 2 -1".
        note(QStringLiteral("documentDidEdited %1 %2 %3 %4")
                 .arg(id(d))
                 .arg(r.location)
                 .arg(r.length)
                 .arg(delta));
    }
    void documentDidClosed(Vx5Document *d) override
    {
        note("documentDidClosed", d);
    }
    bool validateMenuItem(QAction *item, Vx5Document *d) override
    {
        // The action's data supplies the number, so an item without data is recorded as 0.
        note(QStringLiteral("validateMenuItem %1 %2").arg(item->data().toInt()).arg(id(d)));
        // Without the property each item is reported as valid.
        return stub::answer(this, "validates", true);
    }
    void setupForPrefController(Vx6PrefController *p) override
    {
        note("setupForPrefController", p);
    }
    // Asked often, so not recorded: the item's clicks are.
    void addAllowedDocumentToolbarIdentifiersTo(QStringList &identifiers) override
    {
        // Must be the same string as the key used for the action below, or the identifier would
        // have no item to go with it.
        identifiers.append(QStringLiteral("VetrixStubCheck"));
    }
    void setupDocumentToolbarItemsToDictionary(QHash<QString, QAction *> &items) override
    {
        // Made once and handed out again on later calls. A new action each time would pile up
        // children of the plug-in, and the actions handed out earlier would no longer be the
        // current one.
        if (!m_check) {
            // The plug-in is the parent, so the action is deleted with it and whoever receives the
            // dictionary does not own it.
            m_check = new QAction(QStringLiteral("Stub Check"), this);
            m_check->setToolTip(QStringLiteral("Check with the stub"));
            // The connection is made together with the action, inside the guard, so one click
            // gives one message however often the dictionary is filled.
            connect(m_check, &QAction::triggered, this, [this] { note("toolbarItemTriggered"); });
        }
        items.insert(QStringLiteral("VetrixStubCheck"), m_check);
    }
    void checkForUpdatesAndNotifyIfUnsuccessful(bool notify, const QVariantMap &v) override
    {
        // Lists the map's keys in ascending order, joined by commas, without their values; an
        // empty map leaves nothing after the last space.
        note(QStringLiteral("checkForUpdatesAndNotifyIfUnsuccessful %1 %2")
                 .arg(notify)
                 .arg(v.keys().join(QLatin1Char(','))));
    }
    void updateBrowserMenu() override
    {
        note("updateBrowserMenu");
    }
    void updateBrowserButton() override
    {
        note("updateBrowserButton");
    }
    bool isInElement(const QString &name, Vx5Document *d) override
    {
        note("isInElement " + name + ' ' + id(d));
        // The element name plays no part in the answer: once the property is set, it holds for
        // each name asked.
        return stub::answer(this, "isInElement", false);
    }
    bool openCSSRelativeURLString(const QString &text, Vx5Document *d) override
    {
        note("openCSSRelativeURLString " + text + ' ' + id(d));
        // Shares the "handlesClicks" property with relativeURLJumpForIndex, so a test switches
        // both kinds of click on or off together. Unset means the click is not handled.
        return stub::answer(this, "handlesClicks", false);
    }
    bool relativeURLJumpForIndex(qsizetype index, Vx5Document *d) override
    {
        note(QStringLiteral("relativeURLJumpForIndex %1 %2").arg(index).arg(id(d)));
        return stub::answer(this, "handlesClicks", false);
    }
    void showAboutVetrix(QObject *sender) override
    {
        note("showAboutVetrix", sender);
    }
    QString versionString() override
    {
        // Asking for the version is itself recorded, so a test that reads it must expect this line
        // among the messages.
        note("versionString");
        const QVariant version = property("version");
        // Only a missing property falls back to "stub"; one set to an empty string is returned as
        // it is.
        return version.isValid() ? version.toString() : QStringLiteral("stub");
    }
    void clearErrorResults() override
    {
        note("clearErrorResults");
    }
    void svaeErrorResultsTo(const QString &path, bool tabSeparated) override
    {
        note(QStringLiteral("svaeErrorResultsTo %1 %2").arg(path).arg(tabSeparated));
    }
    // A different method from validateHTMLfor further down: the two names differ in one letter's
    // case, and so do the lines they record. This one takes the document alone.
    void validateHTMLFor(Vx5Document *d) override
    {
        note("validateHTMLFor", d);
    }
    // The overload with a sound flag records the same word plus a figure, so the length of the
    // line tells which of the two was called.
    void checkLinksFor(Vx5Document *d) override
    {
        note("checkLinksFor", d);
    }
    void checkBothFor(Vx5Document *d) override
    {
        note("checkBothFor", d);
    }
    // Takes no depth or flags and records the address alone, while the longer overload below adds
    // four figures.
    void recursiveCheckFor(Vx5Document *d) override
    {
        note("recursiveCheckFor", d);
    }
    void selectTagFor(Vx5Document *d) override
    {
        note("selectTagFor", d);
    }
    void selectPairTagFor(Vx5Document *d) override
    {
        note("selectPairTagFor", d);
    }
    void selectElementFor(Vx5Document *d) override
    {
        note("selectElementFor", d);
    }
    void htmlElementHelpFor(Vx5Document *d) override
    {
        note("htmlElementHelpFor", d);
    }
    void beautifyHTMLFor(Vx5Document *d, bool whole) override
    {
        // The flag follows the address, so a call for the whole document ends in 1.
        note(QStringLiteral("beautifyHTMLFor %1 %2").arg(id(d)).arg(whole));
    }
    // Not the same method as minimizeHTMLfor, which also takes a confirmation flag; the letter
    // case in the message keeps them apart.
    void minimizeHTMLFor(Vx5Document *d) override
    {
        note("minimizeHTMLFor", d);
    }
    void orderFrontHTMLColorPanelFor(Vx5Document *d) override
    {
        note("orderFrontHTMLColorPanelFor", d);
    }
    void toEntityReferenceFor(Vx5Document *d, bool unconditionally) override
    {
        note(QStringLiteral("toEntityReferenceFor %1 %2").arg(id(d)).arg(unconditionally));
    }
    void editSelectedTag() override
    {
        note("editSelectedTag");
    }
    void openVxHTML() override
    {
        note("openVxHTML");
    }
    void makeNewTable() override
    {
        note("makeNewTable");
    }
    void makeTableFromCSV() override
    {
        note("makeTableFromCSV");
    }
    void makeOrderedList() override
    {
        note("makeOrderedList");
    }
    void makeUnorderedList() override
    {
        note("makeUnorderedList");
    }
    void makeDefinitionList() override
    {
        note("makeDefinitionList");
    }
    QString htmlDoctypeForDocument(Vx5Document *d) override
    {
        note("htmlDoctypeForDocument", d);
        // A fixed answer, the same for each document, so a caller has something non-empty to pass
        // on.
        return QStringLiteral("<!DOCTYPE html>");
    }
    QString getTagNameFor(Vx5Document *d) override
    {
        note("getTagNameFor", d);
        return QStringLiteral("p");
    }
    QVariant getAttributesFor(Vx5Document *d) override
    {
        note("getAttributesFor", d);
        // The list travels inside a QVariant, as a caller would get several attribute names.
        return QStringList{QStringLiteral("class")};
    }
    void selectAttribute(const QString &name, bool valueOnly, Vx5Document *d) override
    {
        // The flag comes before the document: "selectAttribute href 0" and then the address means
        // that more than the value is selected.
        note(QStringLiteral("selectAttribute %1 %2 %3").arg(name).arg(valueOnly).arg(id(d)));
    }
    void setAttribute(const QString &name, const QString &value, Vx5Document *d) override
    {
        // The three texts are filled in by one call, so a name or value that itself contains "%1"
        // is recorded as it stands and not replaced again.
        note(QStringLiteral("setAttribute %1 %2 %3").arg(name, value, id(d)));
    }
    void validateHTMLfor(Vx5Document *d, bool linkCheck, bool sound) override
    {
        note(QStringLiteral("validateHTMLfor %1 %2 %3").arg(id(d)).arg(linkCheck).arg(sound));
    }
    void checkLinksFor(Vx5Document *d, bool sound) override
    {
        note(QStringLiteral("checkLinksFor %1 %2").arg(id(d)).arg(sound));
    }
    void recursiveCheckFor(Vx5Document *d, int depth, bool linkCheck, bool htmlCheck,
                           bool sound) override
    {
        // The order is document, depth, link check, HTML check, sound, as in the parameter list.
        // Depth 2 without the HTML check ends in "2 1 0 0" when links are checked and sound is
        // off.
        note(QStringLiteral("recursiveCheckFor %1 %2 %3 %4 %5")
                 .arg(id(d))
                 .arg(depth)
                 .arg(linkCheck)
                 .arg(htmlCheck)
                 .arg(sound));
    }
    void correctHTMLfor(Vx5Document *d, bool sound) override
    {
        note(QStringLiteral("correctHTMLfor %1 %2").arg(id(d)).arg(sound));
    }
    void minimizeHTMLfor(Vx5Document *d, bool withConfirm) override
    {
        note(QStringLiteral("minimizeHTMLfor %1 %2").arg(id(d)).arg(withConfirm));
    }
    bool isEmptyElement(const QString &name, Vx5Document *d) override
    {
        note("isEmptyElement " + name + ' ' + id(d));
        // The answer depends on the name and no property can change it: "br" is empty, while "p"
        // or "BR" is not, since the comparison respects case.
        return name == QLatin1String("br");
    }

private:
    // Null until the toolbar items are first asked for; afterwards it stays the same action for
    // the plug-in's life.
    QAction *m_check = nullptr;
};

#include "VetrixStub.moc"
