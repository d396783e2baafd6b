// What a document tells the loaded plug-ins and asks of them. The plug-in host installs itself
// at start-up; while none is installed no plug-in can be loaded, so the events go unheard, the
// plug-ins' tag ranges stay enabled and their commands do nothing, as with a plug-in absent.
#pragma once

#include "platform/Range.h"

#include <QByteArray>

#include <optional>

class QAction;
class QObject;
class Vx5Document;

class Vx5DocumentPlugins
{
public:
    virtual ~Vx5DocumentPlugins() = default;

    virtual void documentDidOpen(Vx5Document *document) = 0;
    virtual void documentNameDidChange(Vx5Document *document) = 0;
    // Range after the edit and the change in length.
    virtual void documentDidEdit(Vx5Document *document, platform::Range range,
                                 qsizetype changeInLength) = 0;
    virtual void documentWillClose(Vx5Document *document) = 0;
    virtual void documentDidChangeEditable(Vx5Document *document, bool editable) = 0;
    virtual void documentWillChangeSelection(Vx5Document *document, platform::Range range) = 0;

    // A loaded plug-in's answer for an item of its tag range; nothing for other tags, and
    // for the range of a plug-in that is not loaded.
    virtual std::optional<bool> validatePluginMenuItem(QAction *item,
                                                       const Vx5Document *document) = 0;
    // True while the comparison plug-in's window is key: find and window items are disabled.
    virtual bool comparisonWindowIsKey() = 0;
    // One of the HTML menu's actions (by its command name) for the document.
    virtual void performHTMLAction(Vx5Document *document, const QByteArray &command) = 0;
    // The compare command of a document or of the document controller.
    virtual void openComparePanel(QObject *documentOrController) = 0;
    // A Ctrl-click in a plain-text HTML document, and on a style sheet's relative address;
    // true when the proofreading plug-in handled it.
    virtual bool relativeURLJumpForIndex(Vx5Document *document, qsizetype index) = 0;
    virtual bool openCSSRelativeURLString(Vx5Document *document, const QString &address) = 0;

    // nullptr until the host installed itself.
    static Vx5DocumentPlugins *installed();
    static void install(Vx5DocumentPlugins *plugins);
};
