/*
 * Sends asynchronous D-Bus requests to the desktop's file manager and falls back to opening a
 * folder when they fail. Both public requests go through call(), which picks the bus, sends the
 * message and leaves a watcher to handle the reply. The observer and the connection name are
 * process-wide statics, so a change affects later requests from everywhere.
 */
#include "platform/FileManagerLink.h"

#include "platform/SafeOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace platform {

namespace {
std::function<void(bool)> &answerObserver()
{
    static std::function<void(bool)> observer;
    return observer;
}

void tellObserver(bool taken)
{
    if (answerObserver())
        answerObserver()(taken);
}

void openContainingFolder(const QString &path, QWidget *window)
{
    // absolutePath drops the last component: for /home/a/b.txt the folder /home/a opens.
    SafeOpener::openFile(QFileInfo(path).absolutePath(), window);
}
} // namespace

void FileManagerLink::setAnswerObserver(std::function<void(bool)> observer)
{
    answerObserver() = std::move(observer);
}

QStringList FileManagerLink::urisForPaths(const QStringList &paths)
{
    QStringList uris;
    for (const QString &path : paths)
        uris.append(
            QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
    return uris;
}

void FileManagerLink::showItems(const QStringList &paths, QWidget *window)
{
    call(QStringLiteral("ShowItems"), paths, window);
}

void FileManagerLink::showItemProperties(const QStringList &paths, QWidget *window)
{
    call(QStringLiteral("ShowItemProperties"), paths, window);
}

QString &FileManagerLink::connectionName()
{
    static QString name;
    return name;
}

void FileManagerLink::setConnectionName(const QString &name)
{
    connectionName() = name;
}

void FileManagerLink::call(const QString &method, const QStringList &paths, QWidget *window)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = connectionName().isEmpty() ? QDBusConnection::sessionBus()
                                                     : QDBusConnection(connectionName());
    if (!bus.isConnected()) {
        // Without a bus the fallback runs at once, so the observer is told before call() returns.
        openContainingFolder(paths.first(), window);
        tellObserver(false);
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, method);
    message << urisForPaths(paths) << QString(); // no startup notification id
    // Asynchronous: a blocking call would stall on a manager living in this very process.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    const QString first = paths.first();
    // The reply arrives after call() has returned, when the window may be gone; the guarded
    // pointer is then null instead of dangling. The first path is copied for the same reason.
    QPointer<QWidget> owner = window;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [first, owner](QDBusPendingCallWatcher *finished) {
                         const bool taken = !finished->isError();
                         if (!taken)
                             openContainingFolder(first, owner);
                         tellObserver(taken);
                         // The watcher has no parent, so it must delete itself; deleteLater waits
                         // until its own signal has been delivered.
                         finished->deleteLater();
                     });
}

} // namespace platform
