// Start-up: the links that let documents, menus and the install step reach the plug-ins, and
// the "About Plugins" submenu of each window's Help menu.
#include "plugins/Vx5PluginManager.h"

#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "platform/Localization.h"
#include "platform/MenuCommand.h"
#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5KnownPlugins.h"
#include "plugins/Vx5PluginDocumentLink.h"
#include "plugins/Vx5PluginInstall.h"
#include "plugins/Vx5VetrixPlugin.h"
#include "prefs/Vx6PrefController.h"
#include "windows/Vx6ToolbarConfiguration.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void Vx5PluginManager::awakeFromNib()
{
    // The links are in place before discoverPlugins runs. That order works because the callbacks
    // read gVetrix and gComparo when they are called, not when they are installed, so both
    // pointers may still be null here.
    installLinks();
    discoverPlugins();
}

void Vx5PluginManager::installLinks()
{
    Vx5DocumentPlugins::install(Vx5PluginDocumentLink::shared());
    Vx5PluginInstall::setInstaller([this](const QString &path) { return installPlugin(path); });
    installPreferencesAndUpdateLinks();
    // std::exchange gives back the old value: the first call sees false and goes on to connect,
    // later calls see true and return. Without the flag a second call would add a second
    // connection, and one terminateRequested would then run quitAfterReview twice.
    static bool connected = false;
    if (std::exchange(connected, true))
        return;
    connect(this, &Vx5PluginManager::terminateRequested, this,
            [] { editorServices().quitAfterReview(); });
}

void Vx5PluginManager::setupPluginsMenu(QMenu *helpMenu)
{
    // With neither plug-in loaded the Help menu is left as it is, so no empty submenu appears.
    if (!gVetrix && !gComparo)
        return;
    auto *plugins = new QMenu(QStringLiteral("Plugins"), helpMenu);
    if (gVetrix) {
        QAction *item =
            plugins->addAction(QString::fromUtf8(Vx5KnownPlugin::of(Kind::Vetrix).menuTitle));
        platform::menucommand::setSelector(item, "showAboutVetrix");
        // The item is the context object, so the connection ends with it. The pointer is tested
        // again at the click because it may have become null since the menu was built.
        connect(item, &QAction::triggered, item, [item] {
            if (gVetrix)
                gVetrix->showAboutVetrix(item);
        });
    }
    if (gComparo) {
        QAction *item =
            plugins->addAction(QString::fromUtf8(Vx5KnownPlugin::of(Kind::Comparo).menuTitle));
        platform::menucommand::setSelector(item, "showAboutComparo");
        connect(item, &QAction::triggered, item, [item] {
            if (gComparo)
                gComparo->showAboutComparo(item);
        });
    }
    // The submenu enters the Help menu through its menu action, and the text set on that action
    // replaces the title "Plugins" given above.
    QAction *aboutPlugins = plugins->menuAction();
    aboutPlugins->setText(platform::localized("About Plugins"));
    aboutPlugins->setData(menutag::help::aboutPlugins);
    const QList<QAction *> items = helpMenu->actions();
    QAction *before = nullptr; // the item after About, or the first when there is no About
    // With the items Search, About, Website the first turn sets before to Search, the second finds
    // About and changes it to Website. If About is the last item, value(i + 1) is null, and
    // insertAction with a null position appends; an empty menu ends the same way.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->data().toInt() == menutag::help::about) {
            before = items.value(i + 1);
            break;
        }
        if (i == 0)
            before = items.first();
    }
    helpMenu->insertAction(before, aboutPlugins);
}

// The preferences window, the document toolbar and the update check tell the plug-ins that declared
// they listen.
void Vx5PluginManager::installPreferencesAndUpdateLinks()
{
    // Captures nothing and looks the plug-ins up at each call. The & binds tighter than the &&, so
    // the null test comes first and the capability bit is read only from a loaded plug-in.
    Vx6PrefController::pluginSetup() = [](Vx6PrefController *prefController) {
        if (gVetrix && gVetrix->capabilities() & Vx5PluginCapability::SetupForPrefController)
            gVetrix->setupForPrefController(prefController);
        if (gComparo && gComparo->capabilities() & Vx5PluginCapability::SetupForPrefController)
            gComparo->setupForPrefController(prefController);
    };
    // Both toolbar callbacks ask gVetrix alone and test no capability; without it the list and the
    // table stay unchanged.
    Vx6ToolbarConfiguration::pluginIdentifiers() = [](QStringList &identifiers) {
        if (gVetrix)
            gVetrix->addAllowedDocumentToolbarIdentifiersTo(identifiers);
    };
    Vx6ToolbarConfiguration::pluginItems() = [](QHash<QString, QAction *> &items) {
        if (gVetrix)
            gVetrix->setupDocumentToolbarItemsToDictionary(items);
    };
}

void Vx5PluginManager::notifyOfVersionCheck(bool notify, const QVariantMap &versions)
{
    if (gVetrix && gVetrix->capabilities() & Vx5PluginCapability::CheckForUpdates)
        gVetrix->checkForUpdatesAndNotifyIfUnsuccessful(notify, versions);
    if (gComparo && gComparo->capabilities() & Vx5PluginCapability::CheckForUpdates)
        gComparo->checkForUpdatesAndNotifyIfUnsuccessful(notify, versions);
}
