/*
 * Finds, checks, loads and drops the plug-ins. discoverPlugins() goes through the search folders
 * in order, and considerBundle() passes a known bundle through the ownership check, the version
 * check and loadBundle(); a kind that is already loaded is passed over, so the first usable copy
 * wins. A loaded plug-in is held in two places, the global pointer and its QPluginLoader, which
 * dropPlugin() clears together. The document controller provider has to be set before the first
 * bundle is loaded, or the program aborts.
 */
#include "plugins/Vx5PluginManager.h"

#include "document/Vx5DocumentHooks.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/SafeOpener.h"
#include "platform/Vx5SupportFolder.h"
#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5KnownPlugins.h"
#include "plugins/Vx5PluginBundle.h"
#include "plugins/Vx5VetrixPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QUrl>

#include <utility>

using platform::localized;

Vx5VetrixPlugin *gVetrix = nullptr;
Vx5ComparoPlugin *gComparo = nullptr;
// Constant initializers: both values are set before the table in Vx5KnownPlugins.cpp is built from
// them, whatever order the files are initialized in.
const float requriedMinimumVetrixRevision = 2.02f;
// Even a version that cannot be read counts as 0.0 and so meets this limit.
const float requriedMinimumComparoRevision = 0.0f;

namespace {
Vx5DocumentController *(*gDocumentControllerProvider)() = nullptr;

bool isPluginLoaded(Vx5PluginManager::Kind kind)
{
    return kind == Vx5PluginManager::Kind::Vetrix ? gVetrix != nullptr : gComparo != nullptr;
}

QString filledWithName(const char *format, const QString &value)
{
    return platform::filledIn(localized(format), {value});
}
} // namespace

void Vx5PluginManager::setDocumentControllerProvider(Vx5DocumentController *(*provider)())
{
    gDocumentControllerProvider = provider;
}

Vx5PluginManager *Vx5PluginManager::sharedPluginManager()
{
    // Runs once. As a child of the application object the manager is deleted with it, which
    // unloads the plug-ins, so the application has to exist before the first call.
    static Vx5PluginManager *shared = [] {
        auto *manager = new Vx5PluginManager;
        manager->setParent(QCoreApplication::instance());
        return manager;
    }();
    return shared;
}

Vx5PluginManager::Vx5PluginManager() : m_searchFolders(defaultSearchFolders()) {}

Vx5PluginManager::~Vx5PluginManager()
{
    unloadPlugins();
}

QStringList Vx5PluginManager::defaultSearchFolders()
{
    // The order is also the priority, and userPluginsFolder() relies on the user's folder being
    // second.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"),
            Vx5SupportFolder::pathFor(QStringLiteral("PlugIns")),
            QStringLiteral("/usr/local/lib/vellox-x/plugins")};
}

QString Vx5PluginManager::userPluginsFolder() const
{
    // value() gives an empty string when setSearchFolders() was given fewer than two folders.
    return m_searchFolders.value(1);
}

void Vx5PluginManager::discoverPlugins()
{
    for (const QString &folder : std::as_const(m_searchFolders)) {
        const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            considerBundle(folder, entry);
    }
}

void Vx5PluginManager::considerBundle(const QString &searchFolder, const QString &entry)
{
    const Vx5KnownPlugin *known = Vx5KnownPlugin::withFileName(entry);
    if (!known || isPluginLoaded(known->kind))
        return;
    const Vx5PluginBundle bundle(searchFolder + QLatin1Char('/') + entry);
    // Ahead of the version check and the loader, so that a refused bundle neither brings up an
    // alert nor runs code.
    if (const QString reason = bundle.unsafeReason(searchFolder); !reason.isEmpty()) {
        qWarning("Plug-in not loaded: %s", qPrintable(reason));
        return;
    }
    if (!isCurrent(bundle, known->kind))
        return;
    loadBundle(bundle, known->kind);
}

// An outdated copy is reported and skipped; a later folder's copy is still considered.
bool Vx5PluginManager::isCurrent(const Vx5PluginBundle &bundle, Kind kind)
{
    const Vx5KnownPlugin &known = Vx5KnownPlugin::of(kind);
    // Compared as floats: against a limit of 2.02, "2.1" passes, "2.01" does not, and "2.1.3"
    // reads as 0.0 and fails.
    if (!bundle.hasPrincipalClass() || known.minimumVersion <= bundle.shortVersion())
        return true; // a library that is no plug-in fails at loading, with its message
    platform::AlertSpec spec;
    spec.title = localized(known.updateTitle);
    spec.message = localized(known.updateMessage)
                       .replace(QStringLiteral("%2.2f"),
                                QString::asprintf("%2.2f", double(known.minimumVersion)));
    spec.buttons = {localized(known.downloadButton), localized("Uninstall"), localized("Neglect")};
    // The cases are button positions, so they have to follow the order of the list above. Whatever
    // the answer, this copy is not loaded.
    switch (platform::Alert::runModal(spec)) {
    case 0:
        platform::SafeOpener::openUrl(QUrl(localized(known.pageUrlKey)));
        break;
    case 1:
        // uninstallPlugin() takes only a name and looks for it in the user's folder, so the copy
        // found must lie there.
        if (QFileInfo(bundle.bundlePath()).path() == QDir::cleanPath(userPluginsFolder())) {
            uninstallPlugin(bundle.fileName());
        } else {
            // Uninstalling here would remove the user's own, current copy.
            platform::AlertSpec elsewhere;
            elsewhere.title =
                filledWithName("The old '%@' is not in your PlugIns folder.", bundle.fileName());
            elsewhere.message = filledWithName("It lies in \"%@\". Nothing was removed.",
                                               QFileInfo(bundle.bundlePath()).path());
            elsewhere.buttons = {localized("OK")};
            platform::Alert::runModal(elsewhere);
        }
        break;
    default:
        break;
    }
    return false;
}

void Vx5PluginManager::loadBundle(const Vx5PluginBundle &bundle, Kind kind)
{
    const Vx5KnownPlugin &known = Vx5KnownPlugin::of(kind);
    auto loader = std::make_unique<QPluginLoader>(bundle.libraryPath());
    // Keeps the library mapped after unload(), so addresses into its code stay valid once the root
    // object is gone.
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    // With a different identifier instance() is not called and the library is not loaded; root
    // stays null and the failure path below is taken.
    QObject *root = bundle.interfaceIdentifier() == QLatin1String(known.interfaceIdentifier)
                        ? loader->instance()
                        : nullptr;
    if (!gDocumentControllerProvider)
        qFatal("Plug-ins load only once the application registered its document controller");
    Vx5DocumentController *controller = gDocumentControllerProvider();
    bool loaded = false;
    if (kind == Kind::Vetrix) {
        // The global is set before initialize(), so it can already be used while the plug-in
        // starts; a failed cast leaves it null.
        if ((gVetrix = qobject_cast<Vx5VetrixPlugin *>(root))) {
            m_vetrixLoader = std::move(loader);
            gVetrix->setVetrixBundle(bundle.bundlePath());
            gVetrix->setDocumentController(controller);
            loaded = gVetrix->initialize(controller);
        }
    } else if ((gComparo = qobject_cast<Vx5ComparoPlugin *>(root))) {
        m_comparoLoader = std::move(loader);
        gComparo->setComparoBundle(bundle.bundlePath());
        gComparo->setDocumentController(controller);
        loaded = gComparo->initialize(controller);
    }
    if (!loaded) {
        qWarning("%s", known.failureMessage);
        dropPlugin(kind);
        // loader is still set only if the cast failed; after a good cast it was moved to the
        // member, and dropPlugin() has unloaded it.
        if (loader && loader->isLoaded())
            loader->unload();
        return;
    }
    const bool asksRemoval = kind == Kind::Vetrix
                                 ? gVetrix->capabilities() & Vx5PluginCapability::RemovalQuery
                                 : gComparo->capabilities() & Vx5PluginCapability::RemovalQuery;
    // An answer of true drops the plug-in right after it started, before the HTML hooks are
    // linked.
    if (asksRemoval && (kind == Kind::Vetrix ? gVetrix->removeVetrix() : gComparo->removeComparo()))
        dropPlugin(kind);
    else if (kind == Kind::Vetrix)
        linkHTMLAuthoring(true);
}

// Dropped links ask the proofreading plug-in whether they land in the head and let it edit
// the tag just made; without it they do neither.
void Vx5PluginManager::linkHTMLAuthoring(bool linked)
{
    Vx5DocumentHooks &hooks = Vx5DocumentHooks::shared();
    if (!linked) {
        hooks.htmlIsInElement = nullptr;
        hooks.htmlEditSelectedTag = nullptr;
        return;
    }
    hooks.htmlIsInElement = [](Vx5Document *document, const QString &element) {
        return gVetrix && gVetrix->isInElement(element, document);
    };
    hooks.htmlEditSelectedTag = [](Vx5Document *) {
        if (gVetrix)
            gVetrix->editSelectedTag();
    };
}

void Vx5PluginManager::dropPlugin(Kind kind)
{
    std::unique_ptr<QPluginLoader> &loader =
        kind == Kind::Vetrix ? m_vetrixLoader : m_comparoLoader;
    // The global and the hooks are cleared before unload() deletes the root object, so they do not
    // lead to a deleted one.
    if (kind == Kind::Vetrix) {
        gVetrix = nullptr;
        linkHTMLAuthoring(false);
    } else
        gComparo = nullptr;
    if (loader) {
        loader->unload(); // deletes the root object
        loader.reset();
    }
}

void Vx5PluginManager::unloadPlugins()
{
    dropPlugin(Kind::Vetrix);
    dropPlugin(Kind::Comparo);
}

QObject *Vx5PluginManager::vetrixObject() const
{
    // QPluginLoader::instance() would load an unloaded library again, so it is asked only while
    // the plug-in is in use.
    return gVetrix && m_vetrixLoader ? m_vetrixLoader->instance() : nullptr;
}

QObject *Vx5PluginManager::comparoObject() const
{
    return gComparo && m_comparoLoader ? m_comparoLoader->instance() : nullptr;
}

QString Vx5PluginManager::versionStringWithPath(const QString &bundlePath)
{
    // Reads "CFBundleVersion", not the short version that the limits are compared with.
    return Vx5PluginBundle(bundlePath).version();
}
