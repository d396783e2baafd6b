// The load command: one file from the command-line opener, into the front window or a new one.
#include "app/Vx5DocumentController.h"

#include "document/Vx5Document.h"
#include "fileio/Vx5LoadCommandOptions.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QScopedValueRollback>

namespace {
const QString kSaveWindowAttributes = settingskey::saveWindowAttributes;
const int kRestoreSelectionBit = 4;

// A file named on a command line opens at its start: the stored selection and scroll position
// stay out of it. The load's own opens read the setting without its bit from the transient
// layer; the user's value and the defaults file are never touched.
class RestoreSelectionSuspended
{
public:
    RestoreSelectionSuspended()
    {
        auto &defaults = platform::UserDefaults::standard();
        if (defaults.hasTransientValue(kSaveWindowAttributes))
            m_outer = defaults.object(kSaveWindowAttributes);
        defaults.setTransientObject(kSaveWindowAttributes,
                                    defaults.integerForKey(kSaveWindowAttributes) &
                                        ~kRestoreSelectionBit);
    }
    ~RestoreSelectionSuspended()
    {
        auto &defaults = platform::UserDefaults::standard();
        if (m_outer.isValid())
            defaults.setTransientObject(kSaveWindowAttributes, m_outer);
        else
            defaults.removeTransientObject(kSaveWindowAttributes);
    }
    RestoreSelectionSuspended(const RestoreSelectionSuspended &) = delete;
    RestoreSelectionSuspended &operator=(const RestoreSelectionSuspended &) = delete;

private:
    QVariant m_outer; // a value of an enclosing run, put back afterwards
};
} // namespace

Vx5Document *Vx5DocumentController::handleLoad(const QString &path, bool useTab, QString *failure)
{
    RestoreSelectionSuspended suspended;
    // Files that other roads hand over meanwhile wait behind this one.
    const QScopedValueRollback<bool> busy(m_openBusy, true);
    initPropertiesFromDefaults();
    if (const Vx5LoadCommandOptions *options = Vx5LoadCommandOptions::current())
        options->applyTo(m_openOptions);
    Vx6WindowController *windowController =
        useTab ? activeWindowController() : newWindowController();
    const QString cleaned = Vx5Document::cleanedUpPath(path);
    bool cancelled = false;
    QString reason;
    m_noteRecentFlag = true;
    Vx5Document *document = openOneFile(cleaned, windowController, cancelled, reason);
    m_noteRecentFlag = true;
    if (windowController->tabView()->numberOfTabViewItems() == 0)
        windowController->tabbedWindow()->closeForGood();
    if (!document && failure) {
        *failure = cancelled ? platform::localized("Opening %@ was cancelled.")
                                   .replace(QStringLiteral("%@"), displayName(cleaned))
                             : openFailureMessage({cleaned}, false, {{cleaned, reason}});
    }
    return document;
}
