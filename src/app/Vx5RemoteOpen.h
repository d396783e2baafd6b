// Opening one remote URL: its MIME type first (a type other than "text/html" is asked about),
// then its text, each request ending after 5 s without an answer. A small panel with Cancel
// stands while a request runs; the editor goes on meanwhile. The text becomes an untitled
// plain-text document.
#pragma once

#include "app/Vx5DocumentController.h"
#include "fileio/RemoteFetch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QProgressDialog;

class Vx5RemoteOpen : public QObject
{
    Q_OBJECT
public:
    using Result = Vx5DocumentController::RemoteOpenResult;

    // The panel shows once a request has run this long.
    static constexpr int kPanelDelayMilliseconds = 400;

    // Deletes itself once done has been called.
    static void start(const QUrl &url, Vx6WindowController *windowController,
                      Vx5DocumentController::RemoteOpenDone done);
    // The panels of the opens now running.
    static QList<QProgressDialog *> waitPanels();

    void cancel();

private:
    Vx5RemoteOpen(const QUrl &url, Vx6WindowController *windowController,
                  Vx5DocumentController::RemoteOpenDone done);
    void run(RemoteFetch::Kind kind);
    void headFinished(const RemoteReply &reply);
    void getFinished(const RemoteReply &reply);
    bool askAboutMimeType(const QString &mimeType) const;
    void showErrorAlert(const RemoteReply &reply) const;
    Vx5Document *makeDocument(const QByteArray &body);
    void finish(Vx5Document *document, Result result);
    void hidePanel();

    QUrl m_url;
    QPointer<Vx6WindowController> m_windowController;
    bool m_hadWindowController = false;
    Vx5DocumentController::RemoteOpenDone m_done;
    RemoteFetch *m_fetch = nullptr;
    QProgressDialog *m_panel = nullptr;
    QTimer m_panelTimer;
};
