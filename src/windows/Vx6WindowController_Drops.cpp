// What a drop on a document window means: files from outside open as tabs of this window; a
// file already open in another window, dragged from inside the editor, moves its tab here;
// dropped text becomes a new untitled tab.
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "host/EditorServices.h"
#include "platform/text/TextViewBase.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"

#include <QMimeData>
#include <QUrl>

namespace {
QStringList droppedFilePaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}
} // namespace

Qt::DropAction Vx6WindowController::dragOperation(const QMimeData *data, bool fromInside) const
{
    const QStringList files = droppedFilePaths(data);
    if (!files.isEmpty()) {
        if (!fromInside)
            return Qt::CopyAction;
        Vx5Document *open = Vx5Document::documentForPath(files.first());
        return open && open->windowController() != this ? Qt::MoveAction : Qt::IgnoreAction;
    }
    return data && data->hasText() ? Qt::CopyAction : Qt::IgnoreAction;
}

bool Vx6WindowController::performDrop(const QMimeData *data, bool fromInside)
{
    const QStringList files = droppedFilePaths(data);
    if (!files.isEmpty()) {
        if (fromInside) {
            if (Vx5Document *open = Vx5Document::documentForPath(files.first()))
                moveDocumentHere(open);
            return true;
        }
        m_window->makeKeyAndOrderFront();
        editorServices().openFilesInWindow(files, this);
        return true;
    }
    if (data && data->hasText())
        return openDroppedText(data->text());
    return true;
}

void Vx6WindowController::moveDocumentHere(Vx5Document *document)
{
    Vx6WindowController *source = document->windowController();
    Vx6TabViewItem *item = document->tabViewItem();
    if (!source || source == this || !item)
        return;
    source->tabView()->removeTabViewItem(item);
    if (source->tabView()->numberOfTabViewItems() == 0)
        closeEmptiedWindowSoon(source->tabbedWindow());
    tabView()->addTabViewItem(item);
    tabView()->selectTabViewItem(item);
}

bool Vx6WindowController::openDroppedText(const QString &text, std::optional<bool> richText)
{
    Vx5Document *document = Vx5Document::openUntitled(false, this);
    if (!document)
        return false;
    if (richText)
        document->setRichText(*richText);
    tabView()->selectLastTabViewItem();
    m_window->makeKeyAndOrderFront();
    document->makeFirstResponder();
    // Through the text view, so the text is one undoable edit and the document is edited.
    if (platform::TextViewBase *view = document->firstTextView())
        view->replaceCharacters({0, 0}, text);
    return true;
}
