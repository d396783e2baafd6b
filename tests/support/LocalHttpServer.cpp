/*
 * Serves prepared HTTP answers from the test's own event loop, so a client gets one only while
 * that loop runs. Each socket gathers its bytes in a "request" property until the header is
 * complete; readRequest then records the request, looks up the path and writes the answer. A
 * silent response leaves the connection open instead.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system choose a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Sockets delete themselves after disconnecting; their entries stay in the list as
            // null pointers.
            m_sockets.append(socket);
            socket->setProperty("request", QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LocalHttpServer::~LocalHttpServer()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
        delete socket.data();
}

void LocalHttpServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

int LocalHttpServer::openConnections() const
{
    int open = 0;
    for (const QPointer<QTcpSocket> &socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void LocalHttpServer::readRequest(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // A header may arrive in pieces: "GET /a HT" is only stored, and parsing waits for the blank
    // line.
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString method = QString::fromLatin1(line.value(0));
    const QString path = QString::fromLatin1(line.value(1));
    m_requests.append(method + QLatin1Char(' ') + path);
    const Response response = m_responses.value(path, Response{404, "text/plain", {}, false});
    if (response.silent)
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) +
                        (response.status < 400 ? " OK" : " Not Found") + "\r\n";
    answer += "Content-Type: " + response.contentType + "\r\n";
    // HEAD gets the length of the body it is not sent.
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (method != QLatin1String("HEAD"))
        answer += response.body;
    socket->write(answer);
    // Closing waits until the written bytes have gone out.
    socket->disconnectFromHost();
}
