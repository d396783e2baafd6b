/*
 * Serves prepared answers over TLS from the test's event loop. Every incoming connection becomes
 * an encrypted socket with the test certificate and key, and readRequest sees its bytes already
 * decrypted. It collects them until the header ends, records the request line, answers by path and
 * closes.
 */
#include "support/LocalHttpsServer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QSslSocket>

namespace {
QByteArray readData(const QString &name)
{
    QFile file(vxtest::dataPath(QStringLiteral("update-check/") + name));
    // An unreadable file gives empty data, and so a null key or certificate.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

LocalHttpsServer::LocalHttpsServer()
    : m_key(readData(QStringLiteral("localhost.key")), QSsl::Rsa, QSsl::Pem)
{
    listen(QHostAddress::LocalHost, 0);
}

QSslCertificate LocalHttpsServer::certificate()
{
    return QSslCertificate(readData(QStringLiteral("localhost.crt")), QSsl::Pem);
}

void LocalHttpsServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

QUrl LocalHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    // The server is the parent, so a socket still open at its end is deleted with it.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    // Certificate and key must be in place before startServerEncryption begins the handshake.
    socket->setLocalCertificate(certificate());
    socket->setPrivateKey(m_key);
    socket->setProperty("request", QByteArray());
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // A failed handshake, as with a client that refuses the certificate, also disposes of the
    // socket. Both signals may come, since repeated deleteLater calls delete only once.
    connect(socket, &QSslSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

void LocalHttpsServer::readRequest(QSslSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(line.value(1));
    m_requests.append(QString::fromLatin1(line.value(0)) + QLatin1Char(' ') + path);
    // A path without a response gets 404 with an empty body and no Location line.
    const Response response = m_responses.value(path, Response{404, {}, {}});
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
    if (!response.location.isEmpty())
        answer += "Location: " + response.location + "\r\n";
    answer += "Content-Type: application/xml\r\n";
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n" + response.body;
    socket->write(answer);
    socket->disconnectFromHost();
}
