/*
 * Turns start at login on and off by writing or removing one desktop entry, whose presence alone
 * is the state.
 */
#include "prefs/Vx6AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Vx6AutostartEntry {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/org.vellox.VelloxX.desktop");
}

QString execLineFor(const QString &programPath)
{
    // Quoting comes first and the doubling of backslashes second, so the quoting's own backslashes
    // are doubled too: a$b becomes a\$b and then a\\$b. A percent sign is doubled because a single
    // one starts a field code.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    // The string escape of desktop entries applies on top of the quoting.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

bool enableRelaunchOnLogin()
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile replaces the entry only in commit, which also reports an earlier failed write, so
    // an old entry survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Vellox X\n"
                       "Exec=%1\nTerminal=false\nX-GNOME-Autostart-enabled=true\n")
            .arg(execLineFor(QCoreApplication::applicationFilePath()));
    file.write(entry.toUtf8());
    return file.commit();
}

bool disableRelaunchOnLogin()
{
    // An entry that was never there counts as removed.
    return !QFile::exists(entryPath()) || QFile::remove(entryPath());
}

bool isRelaunchOnLoginEnabled()
{
    return QFile::exists(entryPath());
}

} // namespace Vx6AutostartEntry
