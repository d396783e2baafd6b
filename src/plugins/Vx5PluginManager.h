// Finds the proofreading and comparison plug-ins at start-up, loads a current and safe copy of
// each, puts "About Plugins" into the Help menu, and installs or uninstalls a bundle. The
// loaded plug-ins are reached through gVetrix and gComparo.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QMenu;
class QPluginLoader;
class Vx5ComparoPlugin;
class Vx5DocumentController;
class Vx5PluginBundle;
class Vx5VetrixPlugin;

// The loaded plug-ins; nullptr when absent.
extern Vx5VetrixPlugin *gVetrix;
extern Vx5ComparoPlugin *gComparo;
extern const float requriedMinimumVetrixRevision;
extern const float requriedMinimumComparoRevision;

class Vx5PluginManager : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Vetrix, Comparo };

    static Vx5PluginManager *sharedPluginManager();
    // The application's document controller the plug-ins are given when they load; the
    // application registers where it is found at start.
    static void setDocumentControllerProvider(Vx5DocumentController *(*provider)());
    // Tells the plug-ins of a version check that read the version list.
    static void notifyOfVersionCheck(bool notify, const QVariantMap &versions);
    ~Vx5PluginManager() override;

    // At start-up: discovers the plug-ins and lets documents, menus and the install step
    // reach them.
    void awakeFromNib();
    // The links alone, without discovering (tests load from their own folders).
    void installLinks();
    void discoverPlugins();
    // Adds "About Plugins" to a window's Help menu after About, when a plug-in is loaded.
    void setupPluginsMenu(QMenu *helpMenu);
    // True when the bundle was installed and the editor has to quit to load it.
    bool installPlugin(const QString &bundlePath);
    // Moves the bundle of that name out of the user folder after asking, and quits.
    void uninstallPlugin(const QString &bundleFileName);
    static QString versionStringWithPath(const QString &bundlePath);

    // In the order they are searched: the program's own, the user's, the local one.
    QStringList searchFolders() const { return m_searchFolders; }
    void setSearchFolders(const QStringList &folders) { m_searchFolders = folders; }
    static QStringList defaultSearchFolders();
    // The second search folder, where installs go.
    QString userPluginsFolder() const;

    // The root objects of the loaded plug-ins.
    QObject *vetrixObject() const;
    QObject *comparoObject() const;
    // Drops both plug-ins (tests load them again from other folders).
    void unloadPlugins();

signals:
    // Uninstall asks the editor to quit.
    void terminateRequested();

private:
    Vx5PluginManager();
    void installPreferencesAndUpdateLinks();
    void considerBundle(const QString &searchFolder, const QString &entry);
    bool isCurrent(const Vx5PluginBundle &bundle, Kind kind);
    void loadBundle(const Vx5PluginBundle &bundle, Kind kind);
    void dropPlugin(Kind kind);
    static void linkHTMLAuthoring(bool linked);
    bool moveToTrash(const QString &path);

    QStringList m_searchFolders;
    std::unique_ptr<QPluginLoader> m_vetrixLoader;
    std::unique_ptr<QPluginLoader> m_comparoLoader;
};
