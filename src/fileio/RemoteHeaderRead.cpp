/*
 * Collects the start of a remote file with a GET request on RemoteFetch's shared manager. Data
 * gathers in m_bytes as it arrives, and the size limit, the end of the reply, the timer and
 * cancel() all lead to finish(), which settles the result once. An object serves a single read, as
 * nothing resets m_finished.
 */
#include "fileio/RemoteHeaderRead.h"

#include "fileio/RemoteFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

RemoteHeaderRead::RemoteHeaderRead(const QUrl &url, QObject *parent) : QObject(parent), m_url(url)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMilliseconds);
    // The timer is not restarted when data arrives, so a slow but steady transfer also ends here
    // and loses its bytes.
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(false); });
}

RemoteHeaderRead::~RemoteHeaderRead()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void RemoteHeaderRead::start()
{
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = RemoteFetch::networkAccessManager()->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &RemoteHeaderRead::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        readAvailable();
        finish(m_reply->error() == QNetworkReply::NoError && status < 400);
    });
    m_timeout.start();
}

void RemoteHeaderRead::cancel()
{
    finish(false);
}

void RemoteHeaderRead::readAvailable()
{
    if (!m_reply || m_finished)
        return;
    // Asks only for what is still lacking: with 60000 bytes held, at most 5536 more are taken, so
    // m_bytes never exceeds kMaxBytes.
    m_bytes += m_reply->read(kMaxBytes - m_bytes.size());
    if (m_bytes.size() >= kMaxBytes)
        finish(true); // enough of the header: the rest is not read
}

void RemoteHeaderRead::finish(bool succeeded)
{
    // Later calls do nothing, so finished() is emitted once and a late cancel() cannot discard a
    // completed read.
    if (m_finished)
        return;
    m_finished = true;
    m_succeeded = succeeded;
    m_timeout.stop();
    if (!succeeded)
        m_bytes.clear();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        // abort() makes the reply emit finished, whose handler uses m_reply, null by now; the
        // disconnect must therefore come first.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit finished();
}
