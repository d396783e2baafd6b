// A fixture whose plug-in manager searches the test's own folders, and forgets the plug-ins it
// loaded when the test ends.
#pragma once

#include "plugins/PluginFolders.h"
#include "support/EditorFixture.h"

class QObject;
class Vx5Document;
class Vx5PluginManager;

class PluginFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static Vx5PluginManager *manager();
    // The root objects of the loaded stubs; nullptr when not loaded.
    static QObject *vetrix();
    static QObject *comparo();
    // Puts the variant's bundle into a search folder and discovers.
    void discoverWith(const QList<std::pair<QString, QString>> &folderAndVariant);
    // An untitled document in a shown window, opened to the end.
    Vx5Document *openUntitledDocument();

    pluginstubs::SearchFolders m_folders;
};
