/*
 * Runs tests against the shared plug-in manager, pointed at three folders below the test's
 * temporary folder. A test puts stub bundles there and has them discovered, after which the root
 * objects can be asked for. Because the manager is shared, the end of a test unloads the plug-ins
 * and puts the default search folders back.
 */
#include "plugins/PluginFixture.h"

#include "document/Vx5Document.h"
#include "plugins/Vx5PluginManager.h"
#include "windows/Vx6TabbedWindow.h"

void PluginFixture::SetUp()
{
    EditorFixture::SetUp();
    m_folders = pluginstubs::makeSearchFolders(temporaryFolder() + QStringLiteral("/search"));
    manager()->installLinks();
    manager()->setSearchFolders(m_folders.all());
}

void PluginFixture::TearDown()
{
    EditorFixture::TearDown(); // the documents close while the plug-ins still listen
    manager()->unloadPlugins();
    manager()->setSearchFolders(Vx5PluginManager::defaultSearchFolders());
}

Vx5PluginManager *PluginFixture::manager()
{
    return Vx5PluginManager::sharedPluginManager();
}

QObject *PluginFixture::vetrix()
{
    return manager()->vetrixObject();
}

QObject *PluginFixture::comparo()
{
    return manager()->comparoObject();
}

// All bundles are put in place before the single discovery, so it sees them together.
void PluginFixture::discoverWith(const QList<std::pair<QString, QString>> &folderAndVariant)
{
    for (const auto &[folder, variant] : folderAndVariant)
        EXPECT_FALSE(
            pluginstubs::putBundle(folder, variant, pluginstubs::bundleNameOf(variant)).isEmpty())
            << variant.toStdString();
    manager()->discoverPlugins();
}

Vx5Document *PluginFixture::openUntitledDocument()
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    EXPECT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    settle();
    return document;
}
