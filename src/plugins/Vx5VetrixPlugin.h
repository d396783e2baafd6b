// What the editor says to the proofreading plug-in, "Vetrix X.plugin". The plug-in is the root
// object of the bundle's shared library and implements this interface; the editor only sends,
// and uses the answers as each comment says. Documents are passed as the editor's objects and
// stay the editor's.
#pragma once

#include "platform/Range.h"
#include "plugins/Vx5PluginCapabilities.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QAction;
class Vx5Document;
class Vx5DocumentController;
class Vx6PrefController;

class Vx5VetrixPlugin
{
public:
    virtual ~Vx5VetrixPlugin() = default;

    virtual Vx5PluginCapabilities capabilities() const = 0;

    // Loading, in this order.
    virtual void setVetrixBundle(const QString &bundlePath) = 0;
    virtual void setDocumentController(Vx5DocumentController *documentController) = 0;
    // Builds the plug-in's windows and panels; false when it could not.
    virtual bool initialize(Vx5DocumentController *documentController) = 0;
    // Asked after a successful initialize when declared: true and the editor drops the plug-in.
    virtual bool removeVetrix() = 0;

    // Document events: opened, a plain-text document's name changed, a plain-text document's
    // text edited (range after the edit, change in length), its tab about to close.
    virtual void documentDidOpened(Vx5Document *document) = 0;
    virtual void documentNameChanged(Vx5Document *document) = 0;
    virtual void documentDidEdited(Vx5Document *document, platform::Range range,
                                   qsizetype changeInLength) = 0;
    virtual void documentDidClosed(Vx5Document *document) = 0;

    // Whether an item tagged 200000 to 299999 is enabled.
    virtual bool validateMenuItem(QAction *item, Vx5Document *document) = 0;
    // Declared: may add its panes to the preferences window.
    virtual void setupForPrefController(Vx6PrefController *prefController) = 0;
    // May add identifiers the document toolbar allows, and the items for them.
    virtual void addAllowedDocumentToolbarIdentifiersTo(QStringList &identifiers) = 0;
    virtual void setupDocumentToolbarItemsToDictionary(QHash<QString, QAction *> &items) = 0;
    // Declared: after a successful update check of the editor.
    virtual void checkForUpdatesAndNotifyIfUnsuccessful(bool notify,
                                                        const QVariantMap &versions) = 0;
    virtual void updateBrowserMenu() = 0;
    virtual void updateBrowserButton() = 0;
    virtual bool isInElement(const QString &elementName, Vx5Document *document) = 0;
    // Declared: a Ctrl-click on a relative address in a style sheet; true when handled.
    virtual bool openCSSRelativeURLString(const QString &text, Vx5Document *document) = 0;
    // A Ctrl-click in a plain-text HTML document; true when handled.
    virtual bool relativeURLJumpForIndex(qsizetype index, Vx5Document *document) = 0;
    virtual void showAboutVetrix(QObject *sender) = 0;

    // Scripting of the application.
    virtual QString versionString() = 0;
    virtual void clearErrorResults() = 0;
    virtual void svaeErrorResultsTo(const QString &path, bool tabSeparated) = 0;

    // The HTML menu's actions.
    virtual void validateHTMLFor(Vx5Document *document) = 0;
    virtual void checkLinksFor(Vx5Document *document) = 0;
    virtual void checkBothFor(Vx5Document *document) = 0;
    virtual void recursiveCheckFor(Vx5Document *document) = 0;
    virtual void selectTagFor(Vx5Document *document) = 0;
    virtual void selectPairTagFor(Vx5Document *document) = 0;
    virtual void selectElementFor(Vx5Document *document) = 0;
    virtual void htmlElementHelpFor(Vx5Document *document) = 0;
    virtual void beautifyHTMLFor(Vx5Document *document, bool whole) = 0;
    virtual void minimizeHTMLFor(Vx5Document *document) = 0;
    virtual void orderFrontHTMLColorPanelFor(Vx5Document *document) = 0;
    virtual void toEntityReferenceFor(Vx5Document *document, bool unconditionally) = 0;
    virtual void editSelectedTag() = 0;
    virtual void openVxHTML() = 0;
    virtual void makeNewTable() = 0;
    virtual void makeTableFromCSV() = 0;
    virtual void makeOrderedList() = 0;
    virtual void makeUnorderedList() = 0;
    virtual void makeDefinitionList() = 0;

    // The HTML script commands.
    virtual QString htmlDoctypeForDocument(Vx5Document *document) = 0;
    virtual QString getTagNameFor(Vx5Document *document) = 0;
    virtual QVariant getAttributesFor(Vx5Document *document) = 0;
    virtual void selectAttribute(const QString &name, bool valueOnly, Vx5Document *document) = 0;
    virtual void setAttribute(const QString &name, const QString &value, Vx5Document *document) = 0;
    virtual void validateHTMLfor(Vx5Document *document, bool linkCheck, bool sound) = 0;
    virtual void checkLinksFor(Vx5Document *document, bool sound) = 0;
    virtual void recursiveCheckFor(Vx5Document *document, int maxDepth, bool linkCheck,
                                   bool htmlCheck, bool sound) = 0;
    virtual void correctHTMLfor(Vx5Document *document, bool sound) = 0;
    virtual void minimizeHTMLfor(Vx5Document *document, bool withConfirm) = 0;
    virtual bool isEmptyElement(const QString &elementName, Vx5Document *document) = 0;
};

#define Vx5VetrixPlugin_iid "org.vellox.VelloxX.VetrixPlugin/2"
Q_DECLARE_INTERFACE(Vx5VetrixPlugin, Vx5VetrixPlugin_iid)
