// vxactions: the action host. Runs an action from the command line, or shows its window.
#include "actions/host/ActionCommandLine.h"
#include "actions/host/ActionHostWindow.h"
#include "actions/host/ActionLoader.h"
#include "actions/host/ActionParameterStore.h"
#include "actions/host/BusEditor.h"
#include "actions/kit/ActionsConfig.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTextStream>

#include <memory>

// The arguments are parsed before any application object exists, because they decide which kind is
// made. Wrong usage ends with exit code 2; otherwise the result is that of the command-line run or
// of the event loop.
int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const actions::ActionCommandLine commandLine = actions::ActionCommandLine::parse(arguments);
    if (!commandLine.error.isEmpty()) {
        QTextStream(stderr) << "vxactions: " << commandLine.error << Qt::endl
                            << "usage: vxactions [--run ACTION] [FILE...]" << Qt::endl;
        return 2;
    }
    if (!commandLine.runAction.isEmpty()) {
        // No window: the run needs no display.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vxactions"));
        return actions::runFromCommandLine(commandLine);
    }
    // Widgets need a QApplication, so it is made before the window and outlives it.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vxactions"));
    QApplication::setDesktopFileName(QStringLiteral("org.vellox.VelloxX.Actions"));
    // Locals are destroyed in reverse order, so the window goes first, while the loader, store and
    // editor it was given still exist. Keep them declared above it.
    actions::ActionLoader loader;
    loader.loadFrom(actions::ActionLoader::actionFolders());
    actions::ActionParameterStore store(actions::configFolder());
    actions::BusEditor editor(QDBusConnection::sessionBus());
    actions::ActionHostWindow window(loader, store, editor);
    window.addFiles(commandLine.files);
    window.show();
    return application.exec();
}
