// What the command line asks of the editor: one load per file, in order, each with the tab
// switch as it stood at that file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct OpenerRequest
{
    QString path; // absolute, or empty when the argument was empty
    bool useTab = false;
    bool validText = true; // false: the argument is not UTF-8 and is not sent

    bool operator==(const OpenerRequest &) const = default;
};

// An argument starting with "-t" is the tab switch: every file after it opens as a tab of the
// front window. Relative paths are made absolute against folder; other paths stay unchanged.
QList<OpenerRequest> openerRequests(const QList<QByteArray> &arguments, const QString &folder);
