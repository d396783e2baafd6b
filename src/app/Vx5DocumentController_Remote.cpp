// Opening URLs: file URLs through the open road, remote ones fetched without blocking the
// editor; and the location panel in which the user types one.
#include "app/Vx5DocumentController.h"

#include "app/Vx5LocationPanel.h"
#include "app/Vx5RemoteOpen.h"
#include "document/Vx5Document.h"
#include "windows/Vx6WindowController.h"

#include <QAction>

// A null windowController is replaced only for local files, while the remote fetch receives it as
// it came. Every early exit reports through whenDone before returning.
void Vx5DocumentController::openURL(const QString &urlString, Vx6WindowController *windowController,
                                    RemoteOpenDone whenDone)
{
    // Holds whenDone by reference, so it may be called only before openURL returns; the fetch is
    // given whenDone itself, moved.
    auto done = [&whenDone](Vx5Document *document, RemoteOpenResult result) {
        if (whenDone)
            whenDone(document, result);
    };
    const QUrl url(urlString, QUrl::TolerantMode);
    if (url.isLocalFile()) {
        Vx5Document *document = openFile(
            url.toLocalFile(), windowController ? windowController : windowControllerForOpening());
        done(document, document ? RemoteOpenResult::Opened : RemoteOpenResult::Failed);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(nullptr, RemoteOpenResult::Failed);
        return;
    }
    // An address that already has a document is brought forward rather than fetched again, and
    // still counts as Opened.
    if (Vx5Document *document = Vx5Document::documentForRemoteURL(url)) {
        document->makeFirstResponder();
        done(document, RemoteOpenResult::Opened);
        return;
    }
    Vx5RemoteOpen::start(url, windowController, std::move(whenDone));
}

Vx5LocationPanel *Vx5DocumentController::locationPanel()
{
    if (!m_locationPanel)
        m_locationPanel = new Vx5LocationPanel;
    return m_locationPanel;
}

void Vx5DocumentController::orderFrontLocationPanel(QAction *)
{
    // The recent addresses are read at each showing, because the panel itself is kept between
    // showings.
    locationPanel()->orderFront(recentRemoteUrls());
}
