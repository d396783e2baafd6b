// The main of every test program: a private home folder, offscreen Qt, then GoogleTest.
#include "support/TestSupport.h"

#include "platform/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
QTemporaryDir *gHome = nullptr;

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
    // An application-modal dialog no test answers takes its default button.
    platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    delete gHome;
    return result;
}
