#include "app/Vx5Application.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFileInfo>

Vx5Application::Vx5Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vellox X"));
    setApplicationDisplayName(QStringLiteral("Vellox X"));
    setDesktopFileName(QStringLiteral("org.vellox.VelloxX"));
}

Vx5Application::~Vx5Application()
{
    platform::UserDefaults::standard().synchronize();
}

int Vx5Application::run()
{
    QStringList paths;
    const QStringList args = arguments().mid(1);
    for (const QString &arg : args)
        paths.append(QFileInfo(arg).absoluteFilePath());

    m_singleInstance = new Vx5SingleInstance(Vx5SingleInstance::defaultServiceName(),
                                             QDBusConnection::sessionBus(), this);
    if (!m_singleInstance->becomePrimary()) {
        if (m_singleInstance->handOver(paths))
            return 0;
        qWarning("Another Vellox X is running but did not answer; starting on our own.");
    }
    connect(m_singleInstance, &Vx5SingleInstance::openRequested, this, &Vx5Application::openFiles);
    connect(m_singleInstance, &Vx5SingleInstance::activateRequested, this, [] {
        if (auto *document = Vx5DocumentController::sharedDocumentController()->currentDocument())
            document->showWindow();
    });
    launch(paths);
    return exec();
}

void Vx5Application::launch(const QStringList &paths)
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    connect(controller, &Vx5DocumentController::terminateNow, this, [] { QApplication::quit(); });
    controller->applicationWillFinishLaunching();
    if (paths.isEmpty())
        applicationOpenUntitledFile();
    else
        openFiles(paths);
    controller->applicationDidFinishLaunching();
}

void Vx5Application::applicationOpenUntitledFile()
{
    const qint64 mode =
        platform::UserDefaults::standard().integerForKey(QStringLiteral("Vx5StartUpMode"));
    if (mode == 0)
        Vx5Document::openUntitled(true, nullptr);
}

void Vx5Application::openFiles(const QStringList &paths)
{
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles(paths);
}

void Vx5Application::terminate()
{
    auto *controller = Vx5DocumentController::sharedDocumentController();
    if (controller->applicationShouldTerminate() == Vx5DocumentController::TerminateNow)
        quit();
}
