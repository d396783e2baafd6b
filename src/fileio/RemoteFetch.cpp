/*
 * Runs one HEAD or GET request and reports its outcome in a single RemoteReply. start() sends the
 * request and starts the timer; a time-out or cancel() only sets its flag and aborts the reply.
 * The abort makes the reply emit finished, so all these endings meet in replyFinished(), which
 * reads the flags to tell them apart.
 */
#include "fileio/RemoteFetch.h"

#include "platform/Localization.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

RemoteFetch::RemoteFetch(const QUrl &url, Kind kind, QObject *parent)
    : QObject(parent), m_url(url), m_kind(kind)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMilliseconds);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // Set before abort(), which can run replyFinished() before it returns.
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
}

RemoteFetch::~RemoteFetch()
{
    if (m_reply) {
        // Disconnected before the abort, so that replyFinished() is not called on an object being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QNetworkAccessManager *RemoteFetch::networkAccessManager()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return manager;
}

void RemoteFetch::start()
{
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Clears what an earlier run left behind, including a cancel() made while no request was
    // running.
    m_timedOut = m_cancelled = false;
    m_reply = m_kind == Kind::Head ? networkAccessManager()->head(request)
                                   : networkAccessManager()->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &RemoteFetch::replyFinished);
    m_timeout.start();
}

void RemoteFetch::cancel()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void RemoteFetch::replyFinished()
{
    m_timeout.stop();
    QNetworkReply *reply = m_reply;
    // Cleared before the signal goes out, so isRunning() is already false in the connected slots.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    RemoteReply result;
    // When both flags are set, the time-out wins.
    result.cancelled = m_cancelled && !m_timedOut;
    result.timedOut = m_timedOut;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.answered = status.isValid() && !m_timedOut && !m_cancelled;
    result.httpStatus = status.toInt();
    // "Text/HTML; charset=utf-8" becomes "text/html".
    result.mimeType = reply->header(QNetworkRequest::ContentTypeHeader)
                          .toString()
                          .section(QLatin1Char(';'), 0, 0)
                          .trimmed()
                          .toLower();
    if (result.answered)
        result.body = reply->readAll();
    // The order matters: an aborted reply carries a cancel error, so the time-out is tested first,
    // and Qt also reports a 404 as a network error, so the status is tested before error() to give
    // the code 404.
    if (m_timedOut) {
        result.errorCode = int(QNetworkReply::TimeoutError);
        result.errorText = platform::localized("The request timed out.");
    } else if (result.httpStatus >= 400) {
        result.errorCode = result.httpStatus;
        result.errorText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.errorCode = int(reply->error());
        result.errorText = reply->errorString();
    }
    emit finished(result);
}
