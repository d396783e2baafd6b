// A comparison plug-in that records every message and does nothing else.
#include "StubRecorder.h"
#include "plugins/Vx5ComparoPlugin.h"

#include <QAction>

using platform::Range;
using stub::id;

// Stands in for the comparison plug-in and turns each call it records into one line of text, which
// the tests read back from the root object. Calls go through note() to the shared recorder, with
// objects written as hexadecimal addresses and flags as 1 or 0. Methods that must answer take the
// answer from a dynamic property, or from the environment for removal, and fall back to a fixed
// value. The exact wording and the order of the figures matter, since tests compare whole lines.
class ComparoStub : public QObject, public Vx5ComparoPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Vx5ComparoPlugin_iid FILE "stub_metadata.json")
    Q_INTERFACES(Vx5ComparoPlugin)

public:
    void note(const QString &message) { stub::record(this, message); }
    // The inner parentheses build a QString first; adding the character straight to the const char
    // pointer would move the pointer instead of joining text.
    void note(const char *message, const void *object) { note(message + (' ' + id(object))); }

    // Leaves no message: the method is const and recording changes the object.
    Vx5PluginCapabilities capabilities() const override
    {
        return Vx5PluginCapability::RemovalQuery | Vx5PluginCapability::SetupForPrefController |
               Vx5PluginCapability::CheckForUpdates |
               Vx5PluginCapability::DocumentWillChangeSelection;
    }
    void setComparoBundle(const QString &path) override { note("setComparoBundle " + path); }
    void setDocumentController(Vx5DocumentController *c) override
    {
        note("setDocumentController", c);
    }
    bool initialize(Vx5DocumentController *c) override
    {
        note("initialize", c);
        return true;
    }
    bool removeComparo() override
    {
        note("removeComparo");
        // Only a value that starts with '1' agrees to the removal; an unset variable refuses it.
        return stub::environmentSays("VX_STUB_REMOVE_COMPARO");
    }
    void documentDidEditable(bool editable, Vx5Document *d) override
    {
        note(QStringLiteral("documentDidEditable %1 %2").arg(editable).arg(id(d)));
    }
    void documentWillChangeSelection(Vx5Document *d, Range r) override
    {
        note(QStringLiteral("documentWillChangeSelection %1 %2 %3")
                 .arg(id(d))
                 .arg(r.location)
                 .arg(r.length));
    }
    void documentDidEdited(Vx5Document *d, Range r, qsizetype delta) override
    {
        note(QStringLiteral("documentDidEdited %1 %2 %3 %4")
                 .arg(id(d))
                 .arg(r.location)
                 .arg(r.length)
                 .arg(delta));
    }
    void documentDidClosed(Vx5Document *d) override { note("documentDidClosed", d); }
    bool validateMenuItem(QAction *item, Vx5Document *d) override
    {
        // The item is identified by the number in its data, not by its text; an action without
        // data is written as 0.
        note(QStringLiteral("validateMenuItem %1 %2").arg(item->data().toInt()).arg(id(d)));
        // Items count as valid until a test sets "validates" to false.
        return stub::answer(this, "validates", true);
    }
    // Answers without recording, so these questions do not show up among the messages.
    bool isKeyWindow() override { return stub::answer(this, "isKeyWindow", false); }
    void setupForPrefController(Vx6PrefController *p) override
    {
        note("setupForPrefController", p);
    }
    void checkForUpdatesAndNotifyIfUnsuccessful(bool notify, const QVariantMap &v) override
    {
        // Only the keys of the map are written, in ascending order because QVariantMap is sorted;
        // the values are left out.
        note(QStringLiteral("checkForUpdatesAndNotifyIfUnsuccessful %1 %2")
                 .arg(notify)
                 .arg(v.keys().join(QLatin1Char(','))));
    }
    void openComparePanel(QObject *from) override { note("openComparePanel", from); }
    void setLeftDocument(Vx5Document *d) override { note("setLeftDocument", d); }
    void setRightDocument(Vx5Document *d) override { note("setRightDocument", d); }
    void openComparePanelAfterSecs(double seconds) override
    {
        // The number is written in its shortest form: 1.0 becomes "1" and 0.5 stays "0.5".
        note(QStringLiteral("openComparePanelAfterSecs %1").arg(seconds));
    }
    void showAboutComparo(QObject *sender) override { note("showAboutComparo", sender); }
};

#include "ComparoStub.moc"
