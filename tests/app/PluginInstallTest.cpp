// Opening one of the editor's plug-in bundles installs it only after the user said so.
#include "app/Vx5DocumentController.h"
#include "plugins/Vx5PluginInstall.h"
#include "support/EditorFixture.h"

// Hands plug-in bundle paths to the document controller's open call and checks which of them reach
// the installer. Alerts are recorded and answered from a queue, and a recorder takes the
// installer's place, so a test sees the path that would have been installed. Each test opens a
// path, lets the event loop settle, and then reads the two records.
class PluginInstall : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
            m_alerts.append(spec);
            // With no answer queued the reply is 0, the choice that installs, so a test that wants
            // a refusal must queue 1.
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        });
        Vx5PluginInstall::setInstaller([this](const QString &path) {
            m_installed.append(path);
            return false;
        });
    }

    void TearDown() override
    {
        // The installer is held statically and captures this fixture, so it is dropped before the
        // fixture is destroyed.
        Vx5PluginInstall::setInstaller(nullptr);
        EditorFixture::TearDown();
    }

    QList<platform::AlertSpec> m_alerts;
    QList<int> m_answers;
    QStringList m_installed;
};

TEST_F(PluginInstall, TheQuestionNamesTheFullPathAndOnlyInstallDoesIt)
{
    const QString folder = temporaryFolder() + QStringLiteral("/from a download");
    struct Case
    {
        const char *name;
        int answer;
        bool installed;
    };
    // The first bundle is refused and later accepted, which also shows that a refusal is not
    // remembered.
    for (const Case &each : {Case{"Comparo.plugin", 1, false}, Case{"Vetrix X.plugin", 0, true},
                             Case{"Comparo.plugin", 0, true}}) {
        SCOPED_TRACE(each.name);
        m_alerts.clear();
        m_installed.clear();
        m_answers = {each.answer};
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(each.name);
        Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
        settle();
        ASSERT_EQ(m_alerts.size(), 1);
        EXPECT_TRUE(m_alerts.first().message.contains(path))
            << m_alerts.first().message.toStdString();
        EXPECT_EQ(m_installed, each.installed ? QStringList{path} : QStringList());
        EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->countDocuments(), 0);
    }
}

TEST_F(PluginInstall, WithoutAPluginManagerInstallSaysItCannotBeDone)
{
    Vx5PluginInstall::setInstaller(nullptr);
    const QString path = temporaryFolder() + QStringLiteral("/Comparo.plugin");
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
    settle();
    // No answer is queued, so the question gets 0 and the install goes ahead; the second alert
    // reports that it cannot be done.
    ASSERT_EQ(m_alerts.size(), 2);
    EXPECT_EQ(m_alerts.last().title,
              QStringLiteral("Plug-ins can't be installed in this version."));
    // The .plugin ending alone does not make a path one of the editor's bundles.
    EXPECT_FALSE(Vx5PluginInstall::isPluginBundle(temporaryFolder() + "/Other.plugin"));
}
