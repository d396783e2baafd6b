/*
 * Resolves the desktop entry that opens http links by reading the association files itself.
 * desktopEntryPath goes through the mimeapps.list files in order, turns each id listed there into
 * a path and stops at the first that exists as a file; only when none does are the mimeinfo.cache
 * files tried the same way. Nothing is cached, so each call reads the files as they are then.
 */
#include "platform/DefaultBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform::DefaultBrowser {

namespace {

const QString kHandler = QStringLiteral("x-scheme-handler/http");

// The variable is a colon-separated list, so "ubuntu:GNOME" gives "ubuntu" and "gnome", which lead
// to names such as gnome-mimeapps.list. Unset, it gives no names and only the common files are
// asked.
QStringList desktopNames()
{
    QStringList names;
    for (const QString &name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':'))
        if (!name.isEmpty())
            names.append(name.toLower());
    return names;
}

// mimeapps.list files in the order they are asked, each desktop's own before the common one.
QStringList mimeAppsLists()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/applications"));
    QStringList files;
    for (const QString &folder : folders) {
        for (const QString &desktop : desktopNames())
            files.append(folder + u'/' + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    }
    return files;
}

// The desktop entries a group of an ini-style file names for the handler, in order.
QStringList entriesIn(const QString &file, const QString &group)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    // The equals sign belongs to the key: without it the line for "x-scheme-handler/https" would
    // match too.
    const QString key = kHandler + u'=';
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == u'[' + group + u']';
        else if (inGroup && line.startsWith(key))
            return line.mid(key.size()).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// A desktop file id ("vendor-browser.desktop") in the applications folders; a '-' may stand for
// a sub-folder.
QString entryPath(const QString &id)
{
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        QString candidate = QDir(folder).filePath(id);
        if (QFileInfo(candidate).isFile())
            return candidate;
        // The plain name goes first. Every '-' is replaced at once, so "kde-web.desktop" is then
        // sought as kde/web.desktop.
        candidate = QDir(folder).filePath(QString(id).replace(u'-', u'/'));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

QString desktopEntryPath()
{
    for (const QString &file : mimeAppsLists()) {
        // An id without an installed entry does not end the search; the next id, then the next
        // file, gets its turn.
        for (const QString &id : entriesIn(file, QStringLiteral("Default Applications"))) {
            if (const QString path = entryPath(id); !path.isEmpty())
                return path;
        }
    }
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QString &id :
             entriesIn(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"))) {
            if (const QString path = entryPath(id); !path.isEmpty())
                return path;
        }
    }
    return {};
}

} // namespace platform::DefaultBrowser
