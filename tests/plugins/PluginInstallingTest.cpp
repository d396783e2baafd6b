// Installing a bundle opened with the editor, and uninstalling one, as the user meets them:
// the file handed to the editor, the questions answered.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5OpenPanel.h"
#include "names/Vx5MenuTags.h"
#include "plugins/PluginFixture.h"
#include "plugins/Vx5PluginManager.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString kAskInstall = QStringLiteral("Do you want to install the plug-in?");

// Hidden entries are listed too, so a leftover under a dot name would also fail the checks for an
// empty folder.
QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Compares only the start of each entry, so a trashed bundle is still found if something was
// appended to its name. Returns an empty string when nothing matches.
QString trashedVersionOf(const QString &name)
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    for (const QString &entry : folderEntries(trash))
        if (entry.startsWith(name))
            return trash + QLatin1Char('/') + entry;
    return {};
}
} // namespace

// Adds a download folder outside the search folders, from which bundles are opened, and a count of
// the manager's requests to terminate, so a test can tell whether the editor would have quit.
class PluginInstalling : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // The manager is sender and context at once, so this connection doesn't end with the
        // fixture although the lambda holds its pointer; TearDown has to cut it.
        QObject::connect(manager(), &Vx5PluginManager::terminateRequested, manager(),
                         [this] { ++m_terminations; });
        // The private home's trash, emptied: each test finds only what it trashed.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash")
            .removeRecursively();
        m_download = temporaryFolder() + QStringLiteral("/Downloads");
        QDir().mkpath(m_download);
    }

    void TearDown() override
    {
        // Without this, a request in a later test would still run the lambda and write to the
        // counter of a fixture that no longer exists.
        QObject::disconnect(manager(), &Vx5PluginManager::terminateRequested, manager(), nullptr);
        PluginFixture::TearDown();
    }

    // Hands the bundle to the editor as a drop or the command line does.
    void open(const QString &bundle)
    {
        Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({bundle});
        settle();
    }

    QString m_download;
    int m_terminations = 0;
};

TEST_F(PluginInstalling, ANewBundleIsCopiedAfterConfirmation)
{
    // This bundle lies in the download folder, which the manager doesn't search, so only the
    // installed copy can satisfy the discovery at the end.
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    // Each number picks the button for one question, in the order the questions come. They are
    // queued before the bundle is opened, since opening it raises the questions.
    answerAlerts({0, 0}); // Install, Terminate
    open(bundle);
    ASSERT_EQ(alertTitles().size(), 2) << alertTitles().join('|').toStdString();
    EXPECT_EQ(alertTitles().at(0), kAskInstall);
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("'Comparo.plugin' was installed successfully."));
    EXPECT_EQ(alertMessages().at(1),
              QStringLiteral("Vellox X must be terminated in order to reload the new plugin."));
    // Comparing the whole listing also shows that nothing else was left beside the installed
    // bundle.
    EXPECT_EQ(folderEntries(m_folders.user), QStringList{"Comparo.plugin"});
    EXPECT_TRUE(QFile::exists(m_folders.user + "/Comparo.plugin/libComparoStub.so"));
    EXPECT_TRUE(QFile::exists(bundle)) << "the opened bundle stays";
    // The installed copy loads at the next start.
    manager()->discoverPlugins();
    EXPECT_TRUE(comparo());
}

TEST_F(PluginInstalling, OverAnExistingCopyCancelChangesNothing)
{
    // The old and the new bundle share a name but differ in version, which is how the checks tell
    // afterwards which one is in the folder.
    pluginstubs::putBundle(m_folders.user, QStringLiteral("vetrix-2.02"), "Vetrix X.plugin");
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("vetrix-2.1"), "Vetrix X.plugin");
    answerAlerts({0, 1}); // Install, then Cancel on the replacement question
    open(bundle);
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(1),
              QStringLiteral("'Vetrix X.plugin' already exists in PlugIns folder."));
    EXPECT_EQ(alertMessages().at(1),
              QStringLiteral("Old plugin (ver.202) file will be moved to Trash."));
    EXPECT_EQ(folderEntries(m_folders.user), QStringList{"Vetrix X.plugin"});
    // The version reads as digits without the dot: variant 2.02 gives "202" and 2.1 gives "210".
    // Here "202" shows that the old copy is still in place.
    EXPECT_EQ(Vx5PluginManager::versionStringWithPath(m_folders.user + "/Vetrix X.plugin"), "202");
    settle();
    // The bundle must not be opened as an ordinary document either once its installation is
    // cancelled.
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->countDocuments(), 0);
}

TEST_F(PluginInstalling, OverAnExistingCopyOKTrashesTheOldOne)
{
    pluginstubs::putBundle(m_folders.user, QStringLiteral("vetrix-2.02"), "Vetrix X.plugin");
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("vetrix-2.1"), "Vetrix X.plugin");
    // Replacing asks one question more than a fresh install: the confirmation to move the old copy
    // away comes between the other two.
    answerAlerts({0, 0, 0}); // Install, OK, Terminate
    open(bundle);
    ASSERT_EQ(alertTitles().size(), 3);
    EXPECT_EQ(alertTitles().at(2), QStringLiteral("'Vetrix X.plugin' was installed successfully."));
    EXPECT_EQ(Vx5PluginManager::versionStringWithPath(m_folders.user + "/Vetrix X.plugin"), "210");
    const QString trashed = trashedVersionOf(QStringLiteral("Vetrix X.plugin"));
    ASSERT_FALSE(trashed.isEmpty());
    // The folder now reports "210" and the trash "202", so the two copies changed places and the
    // old one wasn't just overwritten.
    EXPECT_EQ(Vx5PluginManager::versionStringWithPath(trashed), "202");
    QDir(trashed).removeRecursively();
}

TEST_F(PluginInstalling, ABundleWithoutPluginIsRefused)
{
    // This bundle has the usual name and holds a library, so neither its name nor its layout gives
    // it away.
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("no-root"), "Vetrix X.plugin");
    // The refusal is an alert of its own after the install question, so it needs a second answer.
    answerAlerts({0, 0});
    open(bundle);
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(1),
              QStringLiteral("'Vetrix X.plugin' is not a plugin file or broken."));
    EXPECT_EQ(alertMessages().at(1), QStringLiteral("The Installation was canceled."));
    EXPECT_TRUE(folderEntries(m_folders.user).isEmpty());
}

// A bundle that cannot be copied whole leaves nothing behind, not even a part.
TEST_F(PluginInstalling, AFailedCopyLeavesNothingHalfCopied)
{
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    QDir().mkpath(bundle + "/Resources");
    // A link that leads out of the bundle makes the copy fail although the library beside it is
    // fine. The user folder must then be empty, without even the bundle's own folder.
    QFile::link(QStringLiteral("/etc/passwd"), bundle + "/Resources/outside");
    answerAlerts({0, 0});
    open(bundle);
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("Failed to install 'Comparo.plugin'."));
    EXPECT_TRUE(folderEntries(m_folders.user).isEmpty())
        << folderEntries(m_folders.user).join('|').toStdString();
}

TEST_F(PluginInstalling, AFileWhereTheFolderBelongsIsMovedAside)
{
    // The fixture has already created the user folder, so it is removed first and a plain file
    // takes its name.
    ASSERT_TRUE(QDir(m_folders.user).removeRecursively());
    QFile file(m_folders.user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    const QString bundle =
        pluginstubs::putBundle(m_download, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    answerAlerts({0, 0});
    open(bundle);
    EXPECT_TRUE(QFile::exists(m_folders.user + "/Comparo.plugin/libComparoStub.so"));
    // The file that stood in the way must survive with its contents under the added ".bak", while
    // the folder is made anew for the bundle.
    QFile aside(m_folders.user + ".bak");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "kept");
}

TEST_F(PluginInstalling, UninstallTrashesTheUserCopyAndQuits)
{
    pluginstubs::putBundle(m_folders.user, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    // Button 1 cancels and button 0 confirms. The same bundle goes through both: after the first
    // call it is still there with no request to terminate, after the second it is gone with
    // exactly one.
    answerAlerts({1}); // Cancel first
    manager()->uninstallPlugin(QStringLiteral("Comparo.plugin"));
    EXPECT_EQ(alertTitles(), QStringList{"Plugin 'Comparo.plugin' will be uninstalled."});
    EXPECT_EQ(alertMessages(),
              QStringList{"Plugin file will be moved to Trash and Vellox X will be terminated."});
    EXPECT_TRUE(QFile::exists(m_folders.user + "/Comparo.plugin"));
    EXPECT_EQ(m_terminations, 0);
    answerAlerts({0});
    manager()->uninstallPlugin(QStringLiteral("Comparo.plugin"));
    EXPECT_FALSE(QFile::exists(m_folders.user + "/Comparo.plugin"));
    EXPECT_EQ(m_terminations, 1);
    const QString trashed = trashedVersionOf(QStringLiteral("Comparo.plugin"));
    EXPECT_FALSE(trashed.isEmpty());
    QDir(trashed).removeRecursively();
}

TEST_F(PluginInstalling, UninstallOfACopyOutsideTheUserFolderDoesNothing)
{
    // The local folder is searched as well, but only a copy in the user folder may be uninstalled.
    // No answers are queued, because no question may come up.
    pluginstubs::putBundle(m_folders.local, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    manager()->uninstallPlugin(QStringLiteral("Comparo.plugin"));
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_TRUE(QFile::exists(m_folders.local + "/Comparo.plugin"));
    EXPECT_EQ(m_terminations, 0);
}

// File > Open with the bundle chosen takes the folder as the bundle instead of walking into it.
TEST_F(PluginInstalling, OpenOfABundleFolderInstallsIt)
{
    pluginstubs::putBundle(m_download, QStringLiteral("comparo-1.0"), "Comparo.plugin");
    auto *controller = Vx5DocumentController::sharedDocumentController();
    // A window is needed first, as the Open item is reached through its menu bar.
    controller->createNewWindow();
    QMenuBar *bar = Vx6TabbedWindow::orderedWindows().first()->menuBar();
    QAction *openItem = Vx5MainMenu::actionWithTag(bar, menutag::file::open);
    ASSERT_TRUE(openItem);
    openItem->trigger();
    Vx5OpenPanel *panel = controller->openPanel();
    ASSERT_TRUE(panel);
    panel->setDirectory(m_download);
    // The name field and the button box are found by their object names, so the test depends on
    // the panel keeping these.
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    // The folder is named in the field and not entered, so the Open button has to decide between
    // descending into it and taking it as a bundle.
    field->setText(QStringLiteral("Comparo.plugin"));
    auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    // The answers must be waiting before the click, because the click itself leads to the
    // questions.
    answerAlerts({0, 0}); // Install, Terminate
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    settle();
    ASSERT_EQ(alertTitles().size(), 2) << alertTitles().join('|').toStdString();
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("'Comparo.plugin' was installed successfully."));
    EXPECT_TRUE(QFile::exists(m_folders.user + "/Comparo.plugin/libComparoStub.so"));
}
