/*
 * Starts the opener as a child process on the given bus and runs the event loop until it ends,
 * then reports its exit code and messages; a second function lists the open windows of the editor
 * in this process. The loop matters because the editor may be served from this same thread, and a
 * blocking wait would keep it from answering. The list shows the state at the moment of the call,
 * so queued window work should be done first.
 */
#include "OpenerRun.h"

#include "support/PrivateBus.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

OpenerRun runOpenerOn(const PrivateBus &bus, const QStringList &arguments, const QString &folder)
{
    QProcess opener;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    opener.setProcessEnvironment(environment);
    opener.setWorkingDirectory(folder);
    QEventLoop loop;
    QObject::connect(&opener, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that cannot be started never emits finished, so errors have to end the loop too.
    QObject::connect(&opener, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit); // a hung opener fails the test
    opener.start(QStringLiteral(VX_OPENER_PATH), arguments);
    loop.exec();
    // Still running means that the loop was ended by something other than the exit, such as the
    // timer. The empty result then carries exit code -1.
    if (opener.state() != QProcess::NotRunning) {
        opener.kill();
        opener.waitForFinished();
        return {};
    }
    // After a crash the exit code has no meaning, so -1 stands in for it.
    return {opener.exitStatus() == QProcess::NormalExit ? opener.exitCode() : -1,
            QString::fromLocal8Bit(opener.readAllStandardError())};
}

QList<QStringList> windowsAndTabs()
{
    QList<QStringList> windows;
    const auto *controller = Vx5DocumentController::sharedDocumentController();
    for (Vx6TabbedWindow *window : controller->docWindows()) {
        QStringList names;
        for (Vx5Document *document : window->windowController()->documents())
            names.append(QFileInfo(document->documentName()).fileName());
        windows.append(names);
    }
    // Makes the result independent of the order of the windows. The lists compare name by name, so
    // equal first names are decided by the second; the tabs inside a window keep their order.
    std::sort(windows.begin(), windows.end());
    return windows;
}
