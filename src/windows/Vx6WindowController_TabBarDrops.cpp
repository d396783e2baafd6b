// What a drop on the tab bar opens: files as on the window, a web address through the open
// road, and text as a new untitled tab, rich unless plain text is all the drag offers.
#include "windows/Vx6WindowController.h"

#include "fileio/RtfReader.h"
#include "host/EditorServices.h"
#include "windows/Vx6TabbedWindow.h"

#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {
const QString kRtfType = QStringLiteral("text/rtf");

QUrl webAddress(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && !urls.first().isLocalFile() && urls.first().isValid() ? urls.first()
                                                                                    : QUrl();
}

// The text of the richest type offered, and whether that type is a rich one.
std::pair<QString, bool> droppedText(const QMimeData *data)
{
    if (data->hasFormat(kRtfType)) {
        if (auto text = RtfReader::plainText(data->data(kRtfType)))
            return {*text, true};
    }
    if (data->hasHtml())
        return {QTextDocumentFragment::fromHtml(data->html()).toPlainText(), true};
    return {data->text(), false};
}
} // namespace

bool Vx6WindowController::performTabBarDrop(const QMimeData *data, bool fromInside)
{
    if (!data)
        return true;
    if (data->hasUrls() && data->urls().first().isLocalFile())
        return performDrop(data, fromInside);
    if (const QUrl url = webAddress(data); url.isValid()) {
        m_window->makeKeyAndOrderFront();
        editorServices().openURLInWindow(url.toString(QUrl::FullyEncoded),
                                         activeWindowController());
        return true;
    }
    if (data->hasText() || data->hasHtml() || data->hasFormat(kRtfType)) {
        const auto [text, rich] = droppedText(data);
        return openDroppedText(text, rich);
    }
    return true;
}
