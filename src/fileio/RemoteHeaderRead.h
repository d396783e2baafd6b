// The first bytes of a remote file, read with the event loop running: at most 64 KB (the read
// stops there and counts as done), at most 5 s without the whole answer; a failure, a time-out
// or a cancel ends it without bytes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

class RemoteHeaderRead : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 64 * 1024;
    static constexpr int kTimeoutMilliseconds = 5000;

    explicit RemoteHeaderRead(const QUrl &url, QObject *parent = nullptr);
    ~RemoteHeaderRead() override;

    void start();
    void cancel();
    bool isFinished() const { return m_finished; }
    // The bytes read, when the read succeeded.
    bool succeeded() const { return m_succeeded; }
    QByteArray bytes() const { return m_bytes; }

signals:
    void finished();

private:
    void readAvailable();
    void finish(bool succeeded);

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    QByteArray m_bytes;
    bool m_finished = false;
    bool m_succeeded = false;
};
