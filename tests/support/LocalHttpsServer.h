// A tiny HTTPS/1.1 server on 127.0.0.1 with the test certificate of tests/data/update-check,
// which only a client that adds it to its trusted certificates accepts. Each path answers
// with a body or a redirect; every request line it reads is recorded.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QSslSocket;

class LocalHttpsServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray location; // sent with a 3xx status
    };

    LocalHttpsServer();

    static QSslCertificate certificate();
    void setResponse(const QString &path, const Response &response);
    QUrl url(const QString &path) const;
    const QStringList &requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void readRequest(QSslSocket *socket);

    QSslKey m_key;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
};
