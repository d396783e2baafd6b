// A CUPS server of a test's own: cupsd in the foreground on a socket in a folder of the test,
// with a raw queue whose device is a TCP port of the test (which keeps the job). The server
// runs jobs as lp, so its folders are opened to it. Stopped when the object goes.
#pragma once

#include <QProcess>
#include <QString>

class PrivateCups
{
public:
    explicit PrivateCups(const QString &folder);
    ~PrivateCups();

    static bool isInstalled();
    // Starts the server and waits for its socket; false (with the log in error()) if it fails.
    bool start();
    // A raw queue sending its jobs to 127.0.0.1:port, made the server's default printer.
    bool addDefaultQueue(const QString &name, quint16 port);
    // The value for CUPS_SERVER.
    QString socketPath() const;
    QString error() const { return m_error; }

private:
    QString m_folder;
    QProcess m_server;
    QString m_error;
};
