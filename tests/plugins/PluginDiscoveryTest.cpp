// Which copies of the plug-ins load at start-up: current and safe ones, the first found.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "plugins/PluginFixture.h"
#include "plugins/Vx5PluginManager.h"
#include "support/MessageLog.h"
#include "support/RowNames.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

using pluginstubs::messagesOf;

namespace {
// The alerts are compared with these texts as a whole, so a change of wording in the program must
// be made here too.
const QString kUpdateTitle = QStringLiteral("Vetrix X needs to be updated for this Vellox X");
const QString kUpdateMessage = QStringLiteral(
    "Vetrix X Rev.2.02 or later is required. Download the latest Vetrix X and update.");

struct VersionRow
{
    const char *name;
    // Names the stub bundle to put in the plug-in folder.
    const char *variant;
    bool loads;
};
} // namespace

class PluginVersions : public PluginFixture, public ::testing::WithParamInterface<VersionRow>
{
protected:
    void SetUp() override { PluginFixture::SetUp(); }
    void TearDown() override { PluginFixture::TearDown(); }
};

TEST_P(PluginVersions, OnlyACurrentProofreaderLoads)
{
    const VersionRow &row = GetParam();
    // The answer is an index into the alert's buttons and must be queued first, since the alert
    // comes up during discovery. Rows that load show no alert and leave it unused.
    answerAlerts({2}); // Neglect
    discoverWith({{m_folders.user, QString::fromUtf8(row.variant)}});
    EXPECT_EQ(vetrix() != nullptr, row.loads);
    // The global must agree with the manager: set when the plug-in has loaded, null when it was
    // refused.
    EXPECT_EQ(gVetrix != nullptr, row.loads);
    if (row.loads) {
        EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join('|').toStdString();
        const QStringList messages = messagesOf(vetrix());
        // Stops the test here if messages are missing, since at() must not be called past the end.
        // The order checked next matters to a plug-in: it gets its bundle and the document
        // controller before initialize, and is asked about removal only after that.
        ASSERT_GE(messages.size(), 4);
        EXPECT_EQ(messages.at(0), QStringLiteral("setVetrixBundle ") + m_folders.user +
                                      QStringLiteral("/Vetrix X.plugin"));
        EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("setDocumentController ")));
        EXPECT_TRUE(messages.at(2).startsWith(QStringLiteral("initialize ")));
        EXPECT_EQ(messages.at(3), QStringLiteral("removeVetrix"));
    } else {
        EXPECT_EQ(alertTitles(), QStringList{kUpdateTitle});
        EXPECT_EQ(alertMessages(), QStringList{kUpdateMessage});
    }
}

// The limit itself, 2.02, is accepted. 2.1 shows how versions compare: as a decimal number it is
// above 2.02, while part by part its 1 would fall below 02 and the copy would be refused.
INSTANTIATE_TEST_SUITE_P(Versions, PluginVersions,
                         ::testing::Values(VersionRow{"2.01 is too old", "vetrix-2.01", false},
                                           VersionRow{"2.02 loads", "vetrix-2.02", true},
                                           VersionRow{"2.1 loads", "vetrix-2.1", true}),
                         vxtest::RowNameField());

class PluginDiscovery : public PluginFixture
{
};

// The old copy of the program's folder is reported, then the user's current copy loads.
TEST_F(PluginDiscovery, AnOldCopyIsReportedAndALaterCurrentOneLoads)
{
    answerAlerts({2}); // Neglect
    discoverWith({{m_folders.application, QStringLiteral("vetrix-2.01")},
                  {m_folders.user, QStringLiteral("vetrix-2.1")}});
    EXPECT_EQ(alertTitles(), QStringList{kUpdateTitle});
    ASSERT_TRUE(vetrix());
    // The first message a plug-in gets carries its bundle's path, so it tells which of the two
    // copies was loaded.
    EXPECT_TRUE(messagesOf(vetrix()).first().contains(m_folders.user));
}

// Uninstall on the alert of a copy outside the user's folder removes nothing: the user's own
// copy is current and stays.
TEST_F(PluginDiscovery, UninstallingAnOldCopyElsewhereLeavesTheUsersCopy)
{
    bool terminated = false;
    // Quitting is only requested by a signal, so the test can record it and go on. The connection
    // must be there before discovery, which sends it.
    QObject::connect(manager(), &Vx5PluginManager::terminateRequested, manager(),
                     [&] { terminated = true; });
    answerAlerts({1, 0}); // Uninstall, then OK on the explanation
    discoverWith({{m_folders.application, QStringLiteral("vetrix-2.01")},
                  {m_folders.user, QStringLiteral("vetrix-2.1")}});
    ASSERT_EQ(alertTitles().size(), 2);
    // The second alert explains where the old copy lies instead of asking to uninstall it, so both
    // bundles are still there afterwards.
    EXPECT_TRUE(alertMessages().at(1).contains(m_folders.application))
        << alertMessages().at(1).toStdString();
    EXPECT_TRUE(QFile::exists(m_folders.application + "/Vetrix X.plugin"));
    EXPECT_TRUE(QFile::exists(m_folders.user + "/Vetrix X.plugin"));
    EXPECT_TRUE(vetrix());
    EXPECT_FALSE(terminated);
}

// Uninstall of an old copy in the user's folder asks again, trashes it and quits.
TEST_F(PluginDiscovery, UninstallingAnOldUserCopyTrashesItAndQuits)
{
    bool terminated = false;
    QObject::connect(manager(), &Vx5PluginManager::terminateRequested, manager(),
                     [&] { terminated = true; });
    answerAlerts({1, 0}); // Uninstall, then "Uninstall and Quit Vellox X"
    discoverWith({{m_folders.user, QStringLiteral("vetrix-2.01")}});
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("Plugin 'Vetrix X.plugin' will be uninstalled."));
    // The old copy has left the plug-in folder by the time discovery returns, and nothing was
    // loaded from it before the request to quit.
    EXPECT_FALSE(QFile::exists(m_folders.user + "/Vetrix X.plugin"));
    EXPECT_TRUE(terminated);
    EXPECT_FALSE(vetrix());
}

TEST_F(PluginDiscovery, TheFirstCurrentCopyWins)
{
    // Both copies are recent enough, and the one found later has the higher version. Place in the
    // search decides, not version, so 2.02 is loaded.
    discoverWith({{m_folders.user, QStringLiteral("vetrix-2.02")},
                  {m_folders.local, QStringLiteral("vetrix-2.1")}});
    ASSERT_TRUE(vetrix());
    EXPECT_TRUE(messagesOf(vetrix()).first().contains(m_folders.user));
}

struct UnsafeRow
{
    const char *name;
    const char *relativePath; // under the user folder; "" for the folder itself
    // Added to the permissions that the target already has, so that it stays readable and only the
    // extra write bit can cause the refusal.
    QFile::Permissions added;
};

class UnsafePlugins : public PluginFixture, public ::testing::WithParamInterface<UnsafeRow>
{
protected:
    void SetUp() override { PluginFixture::SetUp(); }
    void TearDown() override { PluginFixture::TearDown(); }
};

TEST_P(UnsafePlugins, AreLoggedAndNeverLoaded)
{
    const UnsafeRow &row = GetParam();
    // The version is one that loads in other tests, so it cannot be the reason for the refusal
    // here.
    const QString bundle = pluginstubs::putBundle(m_folders.user, QStringLiteral("vetrix-2.1"),
                                                  QStringLiteral("Vetrix X.plugin"));
    QString target = m_folders.user;
    if (*row.relativePath)
        target += QLatin1Char('/') + QString::fromUtf8(row.relativePath);
    ASSERT_TRUE(QFile::setPermissions(target, QFile::permissions(target) | row.added));
    // Created before discovery because the message is written during it.
    vxtest::MessageLog log;
    manager()->discoverPlugins();
    EXPECT_FALSE(vetrix());
    EXPECT_TRUE(log.contains(QStringLiteral("can be written by others")))
        << log.messages().join('\n').toStdString();
    // Takes the extra write bit away again, so that the target is not left with it after the test.
    QFile::setPermissions(target, QFile::permissions(target) & ~row.added);
}

// One write bit for group or others is enough, at any of three levels: the bundle, the library
// inside it, or the folder that is searched. The last row changes neither bundle nor library and
// is still refused.
INSTANTIATE_TEST_SUITE_P(
    Permissions, UnsafePlugins,
    ::testing::Values(UnsafeRow{"group writable bundle", "Vetrix X.plugin", QFile::WriteGroup},
                      UnsafeRow{"world writable library", "Vetrix X.plugin/libVetrixStub.so",
                                QFile::WriteOther},
                      UnsafeRow{"group writable search folder", "", QFile::WriteGroup}),
    vxtest::RowNameField());

TEST_F(PluginDiscovery, ARemovalQueryAnsweredYesDropsThePlugin)
{
    // The stub answers the removal query from this variable, so it must be set before discovery.
    // The environment belongs to the whole process, so it is cleared straight afterwards;
    // otherwise later tests would lose their plug-in too.
    qputenv("VX_STUB_REMOVE_VETRIX", "1");
    discoverWith({{m_folders.user, QStringLiteral("vetrix-2.1")}});
    qunsetenv("VX_STUB_REMOVE_VETRIX");
    EXPECT_FALSE(vetrix());
    EXPECT_FALSE(gVetrix);
}

struct BrokenRow
{
    const char *name;
    const char *variant;
};

class BrokenPlugins : public PluginFixture, public ::testing::WithParamInterface<BrokenRow>
{
protected:
    void SetUp() override { PluginFixture::SetUp(); }
    void TearDown() override { PluginFixture::TearDown(); }
};

TEST_P(BrokenPlugins, AreLoggedAndTheEditorRunsWithout)
{
    vxtest::MessageLog log;
    discoverWith({{m_folders.user, QString::fromUtf8(GetParam().variant)}});
    EXPECT_FALSE(vetrix());
    // Both faults, a failing initialize and a missing root object, end in this same message. They
    // are only logged: no alert interrupts the start.
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to load Vx5Checker.nib")))
        << log.messages().join('\n').toStdString();
    EXPECT_TRUE(alertTitles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenPlugins,
                         ::testing::Values(BrokenRow{"initialize fails", "vetrix-failing"},
                                           BrokenRow{"no root object", "no-root"}),
                         vxtest::RowNameField());

// The Help menu of a window gets "About Plugins" after About, holding the loaded plug-ins.
TEST_F(PluginDiscovery, AboutPluginsListsTheLoadedPluginsAfterAbout)
{
    // Discovery runs before the document is opened, so the plug-in is already loaded when the
    // window's menu bar is read.
    discoverWith({{m_folders.user, QStringLiteral("comparo-1.0")}});
    ASSERT_TRUE(comparo());
    Vx5Document *document = openUntitledDocument();
    QMenuBar *bar = document->window()->menuBar();
    QAction *about = Vx5MainMenu::actionWithTag(bar, menutag::help::about);
    ASSERT_TRUE(about);
    QMenu *help = nullptr;
    // An action can be attached to several kinds of object. The loop keeps the first one that is a
    // menu, which is the Help menu holding About.
    for (QObject *object : about->associatedObjects())
        help = help ? help : qobject_cast<QMenu *>(object);
    ASSERT_TRUE(help);
    const QList<QAction *> items = help->actions();
    const qsizetype at = items.indexOf(about);
    // Makes sure that About is not the last item before the one after it is read.
    ASSERT_LT(at + 1, items.size());
    QAction *aboutPlugins = items.at(at + 1);
    EXPECT_EQ(aboutPlugins->text(), QStringLiteral("About Plugins"));
    ASSERT_TRUE(aboutPlugins->menu());
    emit help->aboutToShow(); // validates, as opening the menu does
    const QList<QAction *> plugins = aboutPlugins->menu()->actions();
    ASSERT_EQ(plugins.size(), 1);
    EXPECT_EQ(plugins.first()->text(), QStringLiteral("Comparo X"));
    EXPECT_TRUE(plugins.first()->isEnabled());
    plugins.first()->trigger();
    // The messages from start-up come first in the list, so the last is the one sent by the
    // trigger. It ends with the id of the menu item, which shows that the plug-in was handed the
    // item itself as sender.
    EXPECT_EQ(messagesOf(comparo()).last(),
              QStringLiteral("showAboutComparo ") + pluginstubs::idOf(plugins.first()));
}

TEST_F(PluginDiscovery, WithoutPluginsTheHelpMenuHasNoAboutPlugins)
{
    // No bundle was put in any folder, so discovery finds nothing; it still runs first, as in the
    // test above.
    manager()->discoverPlugins();
    Vx5Document *document = openUntitledDocument();
    for (QAction *item : Vx5MainMenu::allItems(document->window()->menuBar()))
        EXPECT_NE(item->text(), QStringLiteral("About Plugins"));
}
