// The Open panel with its options: the chosen files open in order, each success remembers its
// folder, and the files that failed are reported in one alert.
#include "app/Vx5DocumentController.h"

#include "app/Vx5OpenAccessoryView.h"
#include "app/Vx5OpenPanel.h"
#include "document/Vx5Document.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "plugins/Vx5PluginInstall.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFileInfo>

using platform::defaults;

void Vx5DocumentController::open(QAction *)
{
    openWithEncodingAccessory(true, false);
}

// Null unless a panel is up; openPanelDidEnd() clears it.
Vx5OpenPanel *Vx5DocumentController::openPanel() const
{
    return m_openPanel;
}

void Vx5DocumentController::openWithEncodingAccessory(bool withAccessory, bool withTab)
{
    // One panel at a time: a second request brings the open one forward, and its own arguments are
    // ignored.
    if (m_openPanel) {
        m_openPanel->raise();
        m_openPanel->activateWindow();
        return;
    }
    initPropertiesFromDefaults();
    // The caller can only turn tabs on; with withTab false the user's setting decides.
    const bool tab = withTab || defaults().boolForKey(settingskey::alwaysOpenWithTab);
    auto *panel = new Vx5OpenPanel(Vx5Document::openSavePanelDirectory(), withAccessory);
    // The panel goes away by itself after closing, so openPanelDidEnd() has to read the choices
    // from it and let go of m_openPanel.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::ApplicationModal);
    panel->setShowsHiddenFiles(defaults().boolForKey(settingskey::showHiddenFiles));
    if (Vx5OpenAccessoryView *accessory = panel->accessoryView())
        accessory->setOptions(m_openOptions, tab, panel);
    // Without the options view the tab choice is the caller's.
    panel->setProperty("openWithNewTab", tab);
    m_openPanel = panel;
    connect(panel, &QDialog::finished, this,
            [this, panel](int result) { openPanelDidEnd(panel, result == QDialog::Accepted); });
    // Returns at once; the choice arrives later through the finished signal, for accepting and
    // cancelling alike.
    panel->open();
}

void Vx5DocumentController::openPanelDidEnd(Vx5OpenPanel *panel, bool accepted)
{
    // Cleared ahead of the result test, so that the next Open command makes a new panel after a
    // cancel too.
    m_openPanel = nullptr;
    if (!accepted)
        return;
    const QStringList paths = panel->selectedFiles();
    bool tab = panel->property("openWithNewTab").toBool();
    // With the options view its final state wins over the property, which holds the choice from
    // when the panel was made.
    if (Vx5OpenAccessoryView *accessory = panel->accessoryView()) {
        m_openOptions = accessory->options();
        tab = accessory->openWithNewTab();
    }
    // Looked up once, so with tabs on all the chosen files are given the same window.
    Vx6WindowController *windowController = tab ? activeWindowController() : nullptr;
    QStringList failures;
    QHash<QString, QString> reasons;
    for (const QString &path : paths) {
        const QString cleaned = Vx5Document::cleanedUpPath(path);
        if (Vx5PluginInstall::isPluginBundle(cleaned)) {
            applicationOpenFiles({cleaned}); // asks, installs, and quits when it did
            continue;
        }
        bool cancelled = false;
        QString reason;
        // Calls openOneFile() and not openFile(), which would reset m_openOptions from the
        // defaults and lose the panel's choices, and would queue a failure report of its own.
        if (openOneFile(cleaned, windowController, cancelled, reason)) {
            const QString folder = QFileInfo(cleaned).absolutePath();
            defaults().setString(settingskey::lastSavePanelFolder, folder);
            Vx5Document::setLastOpenSavePanelDirectory(folder);
        } else if (!cancelled) {
            // A cancelled file is neither remembered nor reported.
            failures.append(cleaned);
            if (!reason.isEmpty())
                reasons.insert(cleaned, reason);
        }
    }
    if (!failures.isEmpty()) {
        // The flag picks the wording when several files failed: 2 failures out of 3 chosen are
        // listed by name, 3 out of 3 give one general sentence. A single failure is named either
        // way.
        displayOpenFailureForFiles(failures, failures.size() < paths.size(),
                                   platform::localized("Vellox X Open Failed."), reasons);
    }
}
