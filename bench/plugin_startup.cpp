// Start-up of the real editor with and without both plug-ins installed: from starting the
// program to the first answer of its scripting object over D-Bus (launch done, the event loop
// running), on a private bus with a home of its own. scripts/bench-plugins prints what the
// plug-ins add.
#include "BenchSupport.h"

#include "plugins/PluginFolders.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Times a separate editor process from its start until it first answers a method call on D-Bus.
// startUp prepares a temporary home, with the stub plug-ins if asked, and a private bus, and
// passes both to the process through its environment. It then polls with editorAnswers, reports
// the elapsed time itself and ends the process. The bus address must be in the environment before
// the editor starts, or the poll and the editor would not meet on the same bus.
const QString kService = QStringLiteral("org.vellox.VelloxX");
const QString kPath = QStringLiteral("/org/vellox/VelloxX");
const QString kApplication = QStringLiteral("org.vellox.VelloxX.Application");

// True once the editor's own code answered, be it with an error of its own.
bool editorAnswers(const QDBusConnection &connection)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kApplication,
                                                      QStringLiteral("GetVetrixVersion"));
    ask.setArguments({QVariantMap()});
    // Waits up to 5 seconds for one answer, so a poll can hold up the caller's own time check for
    // that long.
    const QDBusMessage reply = connection.call(ask, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    const QString error = reply.errorName();
    // These errors mean that the name has no owner, the object is not registered yet or no answer
    // came in time, so polling goes on. Another error, such as UnknownMethod, counts as an answer.
    // Only the end of the name is compared.
    return reply.type() == QDBusMessage::ErrorMessage &&
           !error.endsWith(QLatin1String(".ServiceUnknown")) &&
           !error.endsWith(QLatin1String(".NameHasNoOwner")) &&
           !error.endsWith(QLatin1String(".UnknownObject")) &&
           !error.endsWith(QLatin1String(".NoReply")) && !error.endsWith(QLatin1String(".Timeout"));
}

// Starts from the caller's environment, so variables such as PATH stay; insert replaces a value
// that is already there.
QProcessEnvironment editorEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

void startUp(benchmark::State &state, bool withPlugins)
{
    QTemporaryDir home;
    if (withPlugins) {
        // This folder must lie under the XDG_DATA_HOME that editorEnvironment sets for the same
        // home.
        const QString plugins = home.path() + QStringLiteral("/.local/share/Vellox X/PlugIns");
        if (pluginstubs::putBundle(plugins, QStringLiteral("vetrix-2.1"),
                                   QStringLiteral("Vetrix X.plugin"))
                .isEmpty() ||
            pluginstubs::putBundle(plugins, QStringLiteral("comparo-1.0"),
                                   QStringLiteral("Comparo.plugin"))
                .isEmpty())
            return state.SkipWithError("the stub plug-ins are not built");
    }
    QProcessEnvironment environment = editorEnvironment(home.path());
    PrivateBus bus(environment);
    if (!bus.isRunning())
        return state.SkipWithError("no dbus-daemon");
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QDBusConnection connection = bus.connect(QStringLiteral("plugin-startup-bench"));
    for (auto _ : state) {
        QProcess editor;
        editor.setProcessEnvironment(environment);
        QElapsedTimer clock;
        // Started before the process, so that creating it counts as well.
        clock.start();
        editor.start(QStringLiteral(VX_EDITOR_PATH), {});
        while (!editorAnswers(connection)) {
            // Stops waiting if the process failed to launch or has ended, or after 30 seconds.
            if (editor.state() == QProcess::NotRunning || clock.elapsed() > 30000)
                return state.SkipWithError("the editor did not answer");
            // A short pause keeps the poll from taking processor time from the editor, at the cost
            // of about a millisecond of precision.
            QThread::msleep(1);
        }
        // The library expects seconds: 2,500,000,000 ns become 2.5. The time is taken before the
        // editor is told to quit, so closing down is not counted.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        editor.terminate();
        if (!editor.waitForFinished(10000))
            editor.kill();
        // Collects the process after a kill; it returns at once if the editor has already
        // finished.
        editor.waitForFinished();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("plugin-startup-bench"));
}

} // namespace

BENCHMARK_CAPTURE(startUp, without_plugins, false)
    ->Name("start_up/without_plugins")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, with_both_plugins, true)
    ->Name("start_up/with_both_plugins")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
