// What the editor says to the file-comparison plug-in, "Comparo.plugin": the root object of the
// bundle's shared library implements this interface.
#pragma once

#include "platform/Range.h"
#include "plugins/Vx5PluginCapabilities.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QAction;
class Vx5Document;
class Vx5DocumentController;
class Vx6PrefController;

class Vx5ComparoPlugin
{
public:
    virtual ~Vx5ComparoPlugin() = default;

    virtual Vx5PluginCapabilities capabilities() const = 0;

    // Loading, in this order.
    virtual void setComparoBundle(const QString &bundlePath) = 0;
    virtual void setDocumentController(Vx5DocumentController *documentController) = 0;
    // Builds the plug-in's windows and panels; false when it could not.
    virtual bool initialize(Vx5DocumentController *documentController) = 0;
    // Asked after a successful initialize when declared: true and the editor drops the plug-in.
    virtual bool removeComparo() = 0;

    // Document events of every document.
    virtual void documentDidEditable(bool editable, Vx5Document *document) = 0;
    // Declared: the selection is about to become the range.
    virtual void documentWillChangeSelection(Vx5Document *document, platform::Range range) = 0;
    virtual void documentDidEdited(Vx5Document *document, platform::Range range,
                                   qsizetype changeInLength) = 0;
    virtual void documentDidClosed(Vx5Document *document) = 0;

    // Whether an item tagged 119990 to 119999 is enabled.
    virtual bool validateMenuItem(QAction *item, Vx5Document *document) = 0;
    // True while the plug-in's window is the key window: the find and window items are
    // then disabled.
    virtual bool isKeyWindow() = 0;
    // Declared: may add its panes to the preferences window.
    virtual void setupForPrefController(Vx6PrefController *prefController) = 0;
    // Declared: after a successful update check of the editor.
    virtual void checkForUpdatesAndNotifyIfUnsuccessful(bool notify,
                                                        const QVariantMap &versions) = 0;

    // The compare command: of a document (document given) or of the application (the
    // document controller given).
    virtual void openComparePanel(QObject *documentOrController) = 0;
    // The compare script command.
    virtual void setLeftDocument(Vx5Document *document) = 0;
    virtual void setRightDocument(Vx5Document *document) = 0;
    virtual void openComparePanelAfterSecs(double seconds) = 0;
    virtual void showAboutComparo(QObject *sender) = 0;
};

#define Vx5ComparoPlugin_iid "org.vellox.VelloxX.ComparoPlugin/1"
Q_DECLARE_INTERFACE(Vx5ComparoPlugin, Vx5ComparoPlugin_iid)
