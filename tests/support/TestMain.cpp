// The main of every test program: a private home folder, offscreen Qt, then GoogleTest.
#include "support/TestSupport.h"

#include "app/Vx5DocumentController.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
QTemporaryDir *gHome = nullptr;

// VX_TEST_SHARD "i/n" runs the i-th of n shares of the program's tests. The shard lives in
// gtest's variables only until it has chosen its tests: a test that starts this program again
// for one named test must get that test.
void takeShardFromEnvironment()
{
    const QByteArray shard = qgetenv("VX_TEST_SHARD");
    unsetenv("VX_TEST_SHARD");
    const QList<QByteArray> parts = shard.split('/');
    if (parts.size() != 2)
        return;
    setenv("GTEST_SHARD_INDEX", parts[0].constData(), 1);
    setenv("GTEST_TOTAL_SHARDS", parts[1].constData(), 1);
}

class ShardVariablesRemover : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest &) override
    {
        unsetenv("GTEST_SHARD_INDEX");
        unsetenv("GTEST_TOTAL_SHARDS");
    }
};

// The tests of a program share one process. Each starts with modal dialogs answered by their
// default button, whatever responder an earlier test left; keys a test pressed with its clicks
// and drags (QTest's events set the application's modifier state) are let go after it.
class SharedStateReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Shift, Qt::NoModifier);
    }
};

void pointHomeAtTemporaryFolder()
{
    gHome = new QTemporaryDir(QDir::tempPath() + "/vellox-test-home-XXXXXX");
    const QByteArray home = gHome->path().toUtf8();
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
}
} // namespace

namespace vxtest {
QString homePath()
{
    return gHome ? gHome->path() : QString();
}
QString dataPath(const QString &name)
{
    return QStringLiteral(VX_TEST_DATA_DIR "/") + name;
}
} // namespace vxtest

int main(int argc, char **argv)
{
    // Test discovery runs without the tests' environment, so choose offscreen here too.
    if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pointHomeAtTemporaryFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellox X"));
    // The application's services, registered as the application does at start.
    Vx5DocumentController::registerAsEditorServices();
    takeShardFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShardVariablesRemover);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    const int result = RUN_ALL_TESTS();
    delete gHome;
    return result;
}
