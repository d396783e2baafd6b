// Stub plug-ins (built beside the tests) put into bundles in a test's own search folders, and
// the plug-in manager pointed at those folders.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace pluginstubs {

// The test's three search folders under the root, in the manager's order.
struct SearchFolders
{
    QString application;
    QString user;
    QString local;
    QStringList all() const { return {application, user, local}; }
};
SearchFolders makeSearchFolders(const QString &root);

// Builds "<folder>/<bundleName>" holding the stub library of the variant ("vetrix-2.1",
// "comparo-1.0", "vetrix-2.01", "vetrix-failing", "no-root"). Returns the bundle's path.
QString putBundle(const QString &folder, const QString &variant, const QString &bundleName);
// The usual bundle name of a variant's kind.
QString bundleNameOf(const QString &variant);

// The messages a loaded stub recorded so far.
QStringList messagesOf(const QObject *stub);
// How a stub names an object in its messages.
QString idOf(const void *object);

} // namespace pluginstubs
