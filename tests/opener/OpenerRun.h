// Runs the real openVelloxX against a private bus, and reads back the windows it produced.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PrivateBus;

struct OpenerRun
{
    int exitCode = -1;
    QString standardError;
};

// Runs the opener in folder, answering calls to this process meanwhile.
OpenerRun runOpenerOn(const PrivateBus &bus, const QStringList &arguments, const QString &folder);
// Per window, the names of its documents in tab order; windows sorted by their first name.
QList<QStringList> windowsAndTabs();
