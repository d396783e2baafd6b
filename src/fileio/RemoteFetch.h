// One request for a remote URL, asynchronous, ending after at most 5 s without an answer or
// when cancelled. The reply says what the server sent and, when it failed, why.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

struct RemoteReply
{
    bool answered = false; // the server sent a response (whatever its status)
    bool timedOut = false;
    bool cancelled = false;
    int httpStatus = 0;
    QString mimeType; // without parameters ("text/html")
    QByteArray body;
    int errorCode = 0; // 0 none; an HTTP status of 400 or more, else the network error
    QString errorText;
};

class RemoteFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 5000;
    enum class Kind { Head, Get };

    RemoteFetch(const QUrl &url, Kind kind, QObject *parent = nullptr);
    ~RemoteFetch() override;

    // The shared manager of the editor's requests.
    static QNetworkAccessManager *networkAccessManager();

    void start();
    // Ends the request at once; finished still follows, with cancelled set.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

signals:
    void finished(const RemoteReply &reply);

private:
    void replyFinished();

    QUrl m_url;
    Kind m_kind;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    bool m_timedOut = false;
    bool m_cancelled = false;
};
