/*
 * Fetches a URL in two requests, HEAD and then GET, and makes a document of the body. Both go
 * through run, which picks the handler for the reply; headFinished either ends the open or calls
 * run again for the GET. Every outcome passes through finish, which takes the panel down, posts
 * the object's deletion and calls the callback. Cancel only stops the running fetch; the handlers
 * then learn of it from the reply.
 */
#include "app/Vx5RemoteOpen.h"

#include "document/Vx5Document.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"
#include "fileio/Vx5EncodingDetector.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6WindowController.h"

#include <QProgressDialog>

using platform::defaults;
using platform::localized;

namespace {
// Guarded pointers: a panel destroyed elsewhere leaves a null entry, which waitPanels skips.
QList<QPointer<QProgressDialog>> gWaitPanels;

} // namespace

void Vx5RemoteOpen::start(const QUrl &url, Vx6WindowController *windowController,
                          Vx5DocumentController::RemoteOpenDone done)
{
    // The object has no parent and no pointer to it is kept; it lives until finish calls
    // deleteLater.
    auto *open = new Vx5RemoteOpen(url, windowController, std::move(done));
    open->run(RemoteFetch::Kind::Head);
}

QList<QProgressDialog *> Vx5RemoteOpen::waitPanels()
{
    QList<QProgressDialog *> panels;
    for (const QPointer<QProgressDialog> &panel : std::as_const(gWaitPanels)) {
        if (panel)
            panels.append(panel);
    }
    return panels;
}

Vx5RemoteOpen::Vx5RemoteOpen(const QUrl &url, Vx6WindowController *windowController,
                             Vx5DocumentController::RemoteOpenDone done)
    : m_url(url), m_windowController(windowController),
      m_hadWindowController(windowController != nullptr), m_done(std::move(done))
{
    // With minimum and maximum both 0 the bar shows that work goes on, without a share done.
    m_panel = new QProgressDialog(
        localized("Loading \u201c%@\u201d\u2026").replace(QStringLiteral("%@"), url.toString()),
        localized("Cancel"), 0, 0);
    m_panel->setObjectName(QStringLiteral("remoteLoadingPanel"));
    m_panel->setWindowTitle(localized("Open Location"));
    m_panel->setAutoClose(false);
    m_panel->setAutoReset(false);
    m_panel->setMinimumDuration(0);
    m_panel->setWindowModality(Qt::NonModal);
    m_panel->reset(); // a fresh progress dialog would show itself after its own delay
    m_panel->hide();
    gWaitPanels.append(m_panel);
    connect(m_panel, &QProgressDialog::canceled, this, &Vx5RemoteOpen::cancel);
    m_panelTimer.setSingleShot(true);
    m_panelTimer.setInterval(kPanelDelayMilliseconds);
    // The panel is the context object, so the connection ends with it and the lambda can't run on
    // a deleted panel.
    connect(&m_panelTimer, &QTimer::timeout, m_panel, [this] {
        m_panel->show();
        m_panel->raise();
    });
}

void Vx5RemoteOpen::run(RemoteFetch::Kind kind)
{
    if (m_fetch)
        m_fetch->deleteLater(); // the HEAD request's fetch is still sending its signal
    m_fetch = new RemoteFetch(m_url, kind, this);
    connect(m_fetch, &RemoteFetch::finished, this,
            kind == RemoteFetch::Kind::Head ? &Vx5RemoteOpen::headFinished
                                            : &Vx5RemoteOpen::getFinished);
    m_fetch->start();
    // Each request gets the full delay anew, as hidePanel stops the timer between them. A HEAD of
    // 300 ms followed by a GET of 350 ms never shows the panel, though together they take longer
    // than 400 ms.
    m_panelTimer.start();
}

void Vx5RemoteOpen::cancel()
{
    // A cancel that comes between the requests, while no fetch is running, has no effect.
    if (m_fetch && m_fetch->isRunning())
        m_fetch->cancel();
}

void Vx5RemoteOpen::hidePanel()
{
    m_panelTimer.stop();
    if (m_panel)
        m_panel->hide();
}

void Vx5RemoteOpen::headFinished(const RemoteReply &reply)
{
    hidePanel();
    // Tested before the answered flag, so that a user's own cancel brings up no error alert.
    if (reply.cancelled) {
        finish(nullptr, Result::Cancelled);
        return;
    }
    // A server that cannot be reached says so now rather than after a second wait.
    if (!reply.answered) {
        showErrorAlert(reply);
        finish(nullptr, Result::Failed);
        return;
    }
    // The comparison is exact: any other type, "text/plain" or an empty one included, is asked
    // about. Declining counts as a cancel, not as a failure.
    if (reply.mimeType != QLatin1String("text/html") && !askAboutMimeType(reply.mimeType)) {
        finish(nullptr, Result::Cancelled);
        return;
    }
    run(RemoteFetch::Kind::Get);
}

bool Vx5RemoteOpen::askAboutMimeType(const QString &mimeType) const
{
    platform::AlertSpec spec;
    spec.title = localized("This MIME type of the location is '%@'.")
                     .replace(QStringLiteral("%@"), mimeType);
    spec.message = localized("Do you want to open this URL, anyway?");
    spec.buttons = {localized("Open"), localized("Cancel")};
    // The answer is the index in the button list, so 0 is Open; reordering the buttons changes the
    // meaning.
    return platform::Alert::runModal(spec) == 0;
}

void Vx5RemoteOpen::showErrorAlert(const RemoteReply &reply) const
{
    platform::AlertSpec spec;
    spec.title = localized("Error Code = %d")
                     .replace(QStringLiteral("%d"), QString::number(reply.errorCode));
    spec.message = reply.errorText;
    spec.buttons = {localized("OK")};
    platform::Alert::runModal(spec);
}

void Vx5RemoteOpen::getFinished(const RemoteReply &reply)
{
    hidePanel();
    if (reply.cancelled) {
        finish(nullptr, Result::Cancelled);
        return;
    }
    // The body decides, not the error code: a body that arrived is opened even when a code is set.
    // An empty one fails, with an alert only if there is a code to show.
    if (reply.body.isEmpty()) {
        if (reply.errorCode != 0)
            showErrorAlert(reply);
        finish(nullptr, Result::Failed);
        return;
    }
    Vx5Document *document = makeDocument(reply.body);
    finish(document, document ? Result::Opened : Result::Failed);
}

Vx5Document *Vx5RemoteOpen::makeDocument(const QByteArray &body)
{
    const QString urlString = m_url.toString();
    const Vx5EncodingDetector detector(DetectionSettings::fromUserDefaults(defaults()));
    // The detector may ask the user, when it finds no encoding or several. Having no encoding at
    // the end leads to the same alert as a failed decoding.
    const std::optional<platform::StringEncoding> encoding = detector.sniffEncodingFromNSData(
        body, SniffAskWhenNothingFound | SniffAskWhenSeveralFound, urlString);
    const std::optional<QString> text =
        encoding ? encodings::decode(body, *encoding) : std::nullopt;
    if (!text) {
        platform::AlertSpec spec;
        spec.title = localized("Failed to convert to unicode.");
        spec.message = localized("Original text contains illegal codes that can't be converted "
                                 "to unicode.");
        spec.buttons = {localized("OK")};
        platform::Alert::runModal(spec);
        return nullptr;
    }
    // Read before the text is normalized below, which would hide what the server sent. A text
    // without any line break takes the default from the settings.
    LineEnding lineEndings = lineEndingType(*text);
    if (lineEndings == LineEnding::None)
        lineEndings =
            lineEndingFromNumber(defaults().integerForKey(settingskey::defaultLineEndings));
    // The window chosen for opening is chosen now: one made when the fetch began would be left
    // over, hidden, by a fetch that fails.
    Vx6WindowController *windowController = m_hadWindowController && m_windowController
                                                ? m_windowController.data()
                                                : windowControllerForOpening();
    Vx5DocumentController::sharedDocumentController()->initPropertiesFromDefaults();
    Vx5Document *document = Vx5Document::openUntitledPlainText(windowController);
    if (document) {
        // The encoding and line endings found go along separately, since the normalized text no
        // longer tells them.
        document->setRemoteText(m_url, normalizeLineEndings(*text), *encoding, lineEndings);
    }
    return document;
}

void Vx5RemoteOpen::finish(Vx5Document *document, Result result)
{
    hidePanel();
    if (m_panel) {
        gWaitPanels.removeAll(m_panel);
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    // The callback is moved to a local, so it doesn't depend on this object's life while it runs.
    // deleteLater only posts the deletion, which allows finish to be called from a handler of this
    // same object.
    auto done = std::move(m_done);
    deleteLater();
    if (done)
        done(document, result);
}
