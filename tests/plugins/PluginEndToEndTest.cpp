// The real editor started with both stubs in the user's plug-in folder: it loads them at
// launch, before any window, and scripts reach them.
#include "plugins/PluginFolders.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The bus name doubles as the readiness signal: the test polls for its owner before it sends any
// call.
const QString kService = QStringLiteral("org.vellox.VelloxX");
const QString kPath = QStringLiteral("/org/vellox/VelloxX");
const QString kApplication = QStringLiteral("org.vellox.VelloxX.Application");

// Sends the call asynchronously and spins a local event loop until it completes, so this process
// goes on handling its own events while the editor works. The single argument is an empty map.
// After 20000 ms without an answer the call ends as an error reply, so the loop can't wait
// forever.
QDBusMessage callEditor(QDBusConnection connection, const QString &member)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kApplication, member);
    message.setArguments({QVariantMap()});
    QDBusPendingCallWatcher watcher(connection.asyncCall(message, 20000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // A watcher that had already finished would give no later signal to quit the loop, so the loop
    // is entered only while the call is pending.
    if (!watcher.isFinished())
        loop.exec();
    return watcher.reply();
}

// The text of an "av" answer's one value.
QString textOf(const QDBusMessage &reply)
{
    // For a failed call the error text takes the place of the value, so the failing comparison in
    // the test prints the cause.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return reply.errorMessage();
    QVariant value = reply.arguments().first();
    // A container that came over the bus usually arrives still marshalled as a QDBusArgument and
    // has to be streamed into a list; an already converted list takes the other branch. In both,
    // value(0) gives an invalid variant for an empty list, which ends as an empty string.
    if (value.canConvert<QDBusArgument>()) {
        QVariantList list;
        value.value<QDBusArgument>() >> list;
        value = list.value(0);
    } else {
        value = value.toList().value(0);
    }
    // The elements of an "av" array are variants themselves, so one more wrapper may have to come
    // off before the text can be read.
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toString();
}
} // namespace

TEST(PluginEndToEnd, TheEditorLoadsBothStubsAtLaunchAndScriptsReachThem)
{
    QTemporaryDir home;
    const QString plugins = home.path() + QStringLiteral("/.local/share/Vellox X/PlugIns");
    // Both bundles must be in place before the editor starts, because it looks for them at launch.
    // The path lies below the XDG_DATA_HOME set further down.
    ASSERT_FALSE(pluginstubs::putBundle(plugins, "vetrix-2.1", "Vetrix X.plugin").isEmpty());
    ASSERT_FALSE(pluginstubs::putBundle(plugins, "comparo-1.0", "Comparo.plugin").isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    PrivateBus bus(environment);
    if (!bus.isRunning())
        GTEST_SKIP() << "no dbus-daemon";
    // The address is known only once the bus runs, and it must be in the environment before
    // setProcessEnvironment copies it.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(VX_EDITOR_PATH), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.ownerProcessId(kService) != 0; }, 30000))
        << editor.readAllStandardError().constData();
    const QDBusConnection connection = bus.connect(QStringLiteral("plugin-end-to-end"));

    EXPECT_EQ(textOf(callEditor(connection, QStringLiteral("GetVetrixVersion"))), "stub");
    const QDBusMessage compare = callEditor(connection, QStringLiteral("Compare"));
    EXPECT_EQ(compare.type(), QDBusMessage::ReplyMessage) << compare.errorMessage().toStdString();

    QDBusConnection::disconnectFromBus(QStringLiteral("plugin-end-to-end"));
    // The editor is asked to quit and killed only if it is still running after 10 seconds; the
    // last wait collects the killed process before QProcess is destroyed.
    editor.terminate();
    if (!editor.waitForFinished(10000))
        editor.kill();
    editor.waitForFinished();
}
