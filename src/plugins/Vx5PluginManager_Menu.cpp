// Start-up: the links that let documents, menus and the install step reach the plug-ins, and
// the "About Plugins" submenu of each window's Help menu.
#include "plugins/Vx5PluginManager.h"

#include "app/Vx5CommandForwarding.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5UpdateCheck.h"
#include "names/Vx5MenuTags.h"
#include "platform/Localization.h"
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
    installLinks();
    discoverPlugins();
}

void Vx5PluginManager::installLinks()
{
    Vx5DocumentPlugins::install(Vx5PluginDocumentLink::shared());
    Vx5PluginInstall::setInstaller([this](const QString &path) { return installPlugin(path); });
    installPreferencesAndUpdateLinks();
    static bool connected = false;
    if (std::exchange(connected, true))
        return;
    connect(this, &Vx5PluginManager::terminateRequested, this, [] {
        Vx5DocumentController *controller = Vx5DocumentController::sharedDocumentController();
        QTimer::singleShot(0, controller, [controller] {
            if (controller->applicationShouldTerminate() == Vx5DocumentController::TerminateNow)
                emit controller->terminateNow();
        });
    });
}

void Vx5PluginManager::setupPluginsMenu(QMenu *helpMenu)
{
    if (!gVetrix && !gComparo)
        return;
    auto *plugins = new QMenu(QStringLiteral("Plugins"), helpMenu);
    if (gVetrix) {
        QAction *item =
            plugins->addAction(QString::fromUtf8(Vx5KnownPlugin::of(Kind::Vetrix).menuTitle));
        Vx5CommandForwarding::setSelector(item, "showAboutVetrix");
        connect(item, &QAction::triggered, item, [item] {
            if (gVetrix)
                gVetrix->showAboutVetrix(item);
        });
    }
    if (gComparo) {
        QAction *item =
            plugins->addAction(QString::fromUtf8(Vx5KnownPlugin::of(Kind::Comparo).menuTitle));
        Vx5CommandForwarding::setSelector(item, "showAboutComparo");
        connect(item, &QAction::triggered, item, [item] {
            if (gComparo)
                gComparo->showAboutComparo(item);
        });
    }
    QAction *aboutPlugins = plugins->menuAction();
    aboutPlugins->setText(platform::localized("About Plugins"));
    aboutPlugins->setData(menutag::help::aboutPlugins);
    const QList<QAction *> items = helpMenu->actions();
    QAction *before = nullptr; // the item after About, or the first when there is no About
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
    Vx6PrefController::pluginSetup() = [](Vx6PrefController *prefController) {
        if (gVetrix && gVetrix->capabilities() & Vx5PluginCapability::SetupForPrefController)
            gVetrix->setupForPrefController(prefController);
        if (gComparo && gComparo->capabilities() & Vx5PluginCapability::SetupForPrefController)
            gComparo->setupForPrefController(prefController);
    };
    Vx6ToolbarConfiguration::pluginIdentifiers() = [](QStringList &identifiers) {
        if (gVetrix)
            gVetrix->addAllowedDocumentToolbarIdentifiersTo(identifiers);
    };
    Vx6ToolbarConfiguration::pluginItems() = [](QHash<QString, QAction *> &items) {
        if (gVetrix)
            gVetrix->setupDocumentToolbarItemsToDictionary(items);
    };
    Vx5UpdateCheck::pluginNotifier() = [](bool notify, const QVariantMap &versions) {
        if (gVetrix && gVetrix->capabilities() & Vx5PluginCapability::CheckForUpdates)
            gVetrix->checkForUpdatesAndNotifyIfUnsuccessful(notify, versions);
        if (gComparo && gComparo->capabilities() & Vx5PluginCapability::CheckForUpdates)
            gComparo->checkForUpdatesAndNotifyIfUnsuccessful(notify, versions);
    };
}
