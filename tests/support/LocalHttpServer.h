// A tiny HTTP/1.1 server on 127.0.0.1 for tests of remote opens: each path answers with a set
// status, type and body, or never answers at all. It records every request line it reads.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        bool silent = false; // reads the request and never answers
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    void setResponse(const QString &path, const Response &response);
    QUrl url(const QString &path) const;
    // "HEAD /a.txt", "GET /a.txt", … in the order they arrived.
    const QStringList &requests() const { return m_requests; }
    // Connections the server still holds open (a silent answer keeps its connection).
    int openConnections() const;

private:
    void readRequest(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};
