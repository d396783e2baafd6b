// Drag and drop into the editing text view: the insertion marker drawn while something is
// dragged over the text, and the dispatcher that turns dropped files, URLs, text and multiple
// selections into edits at the drop point. Dragging the selection out starts here too.
#include "views/Vx5TextView.h"

#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/MultipleSelectionPasteboard.h"
#include "views/RichTextPasteboard.h"
#include "views/TextClickTarget.h"
#include "views/Vx5TextScrollView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

using platform::Range;
namespace pasteboard = MultipleSelectionPasteboard;

namespace {

constexpr qreal markerWidth = 3;
constexpr qreal emptyTextMarkerHeight = 12;
const QString urlWithTitleType = QStringLiteral("text/x-moz-url");

// Keeps the order of the dropped URLs, which is also the order in which the files are later
// inserted.
QStringList localFilesOfDrop(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

QList<QUrl> remoteUrls(const QMimeData *data)
{
    QList<QUrl> urls;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile() && url.isValid())
            urls.append(url);
    }
    return urls;
}

// Sound and film files are left to the ordinary drop.
bool isMediaFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    return extension == u"wav" || extension == u"mov" || extension == u"mp3";
}

// "text/x-moz-url": UTF-16 lines, the URL then its title.
std::optional<std::pair<QUrl, QString>> urlWithTitle(const QMimeData *data)
{
    if (!data->hasFormat(urlWithTitleType))
        return std::nullopt;
    // The bytes are first read as UTF-16. If that gives no line feed and the data holds no zero
    // byte, it is taken as UTF-8 instead, since Latin text in UTF-16 has a zero in every second
    // byte.
    const QByteArray bytes = data->data(urlWithTitleType);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    if (!text.contains(u'\n') && !bytes.contains('\0'))
        text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    // value() yields an empty string for a missing line, so a URL without a title comes back with
    // an empty title and callers must allow for that.
    const QUrl url(lines.value(0).trimmed());
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return std::pair{url, lines.value(1).trimmed()};
}

// Everything one drop changes undoes as one step.
class UndoGroup
{
public:
    // A null manager is accepted and makes the group do nothing; velloxDragOperation passes null
    // when undo is not allowed.
    explicit UndoGroup(platform::UndoManager *undo) : m_undo(undo)
    {
        if (m_undo)
            m_undo->beginUndoGrouping();
    }
    ~UndoGroup()
    {
        if (m_undo)
            m_undo->endUndoGrouping();
    }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    // A QPointer, so that if the manager is destroyed while the group is open the destructor skips
    // the closing call.
    QPointer<platform::UndoManager> m_undo;
};

// Decides at drag enter whether the view takes part at all. Bookmark data is not covered here,
// because dragEnterEvent asks the document about it.
bool isOwnDropData(const QMimeData *data)
{
    return data->hasText() || data->hasUrls() || data->hasFormat(urlWithTitleType) ||
           pasteboard::isMultipleSelection(data) || RichTextPasteboard::hasRichText(data);
}

} // namespace

// ---- the marker ------------------------------------------------------------------------------

QRectF Vx5TextView::dropMarkerRect(qsizetype glyph, qreal fraction, QPointF point)
{
    platform::LayoutManager *layout = layoutManager();
    const qsizetype length = textStorage()->length();
    // Empty text has no glyph to measure, so a fixed marker at the origin stands in. The clamp
    // below also needs a length of at least one.
    if (length == 0)
        return QRectF(0, 0, markerWidth, emptyTextMarkerHeight);
    glyph = std::clamp<qsizetype>(glyph, 0, length - 1);
    const bool lineFeed = textStorage()->characterAt(glyph) == u'\n';
    const bool last = glyph == length - 1;
    if (last && lineFeed) {
        // Below the final line feed lies its empty line.
        const QRectF line = layout->lineFragmentRectForGlyphAtIndex(glyph);
        if (point.y() > line.bottom())
            return QRectF(0, line.bottom(), markerWidth, line.height());
    }
    // No character follows the last glyph, so for its right half the marker is taken from the
    // right edge of the glyph's own box.
    if (last && fraction > 0.5 && !lineFeed) {
        const QRectF box = layout->boundingRectForGlyphRange(Range{glyph, 1});
        return QRectF(box.right(), box.top(), markerWidth, box.height());
    }
    // The right half of a glyph means the place after it: glyph 4 at fraction 0.7 puts the marker
    // before character 5. A line feed is not stepped over, as that would move the marker to the
    // start of the next line.
    if (fraction > 0.5 && !lineFeed)
        ++glyph;
    const QRectF caret = layout->insertionPointRectForCharacterIndex(glyph);
    return QRectF(caret.x(), caret.y(), markerWidth, caret.height());
}

Qt::DropAction Vx5TextView::dragOperationAt(const QMimeData *data, QPointF viewportPoint,
                                            Qt::KeyboardModifiers modifiers, bool fromThisView)
{
    if (!data || !textStorage() || !layoutManager() || !isEditable())
        return Qt::IgnoreAction;
    // Glyph lookup works in container coordinates. The marker rectangle is found in the same space
    // and moved by the container inset afterwards, before it is stored for drawing.
    const QPointF point = geometry().viewportToContainer(viewportPoint);
    qreal fraction = 0;
    const qsizetype glyph = layoutManager()->glyphIndexForPoint(point, &fraction);
    // Over its own dragged selection the view refuses the drop and hides the marker, since text
    // cannot be moved into itself. The length check matters because a glyph index means nothing in
    // empty text.
    if (fromThisView && textStorage()->length() > 0) {
        for (const Range &range : selectedRanges()) {
            if (range.contains(glyph)) {
                m_drawDropInserter = false;
                viewport()->update();
                return Qt::IgnoreAction;
            }
        }
    }
    const QSizeF inset = textContainerInset();
    m_dropInserterRect =
        dropMarkerRect(glyph, fraction, point).translated(inset.width(), inset.height());
    m_drawDropInserter = true;
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->update();
    // With Control held, text must be one whole address to give a link; without text, the presence
    // of URLs is enough. Control over other text falls through to a copy, even for a drag from
    // this view.
    if (modifiers & Qt::ControlModifier) {
        if (data->hasText() ? TextClickTarget::isWholeAddress(data->text()) : data->hasUrls())
            return Qt::LinkAction;
    }
    if (fromThisView && !(modifiers & Qt::ControlModifier))
        return Qt::MoveAction;
    return Qt::CopyAction;
}

void Vx5TextView::dragEnterEvent(QDragEnterEvent *event)
{
    EditingViewDocument *doc = document();
    // Bookmark records have a format that only the document can recognise, so without a document
    // they do not count.
    const bool bookmarks = doc && doc->hasBookmarkData(event->mimeData());
    if ((!isOwnDropData(event->mimeData()) && !bookmarks) || !isEditable()) {
        event->ignore();
        return;
    }
    if (textScrollView())
        textScrollView()->setScrollSpeedToSlow(true);
    // Runs the move logic at once, so the marker and the offered action are right before the
    // pointer moves again.
    dragMoveEvent(event);
}

void Vx5TextView::dragMoveEvent(QDragMoveEvent *event)
{
    // dragSelection starts its drag from the viewport, so the source has to be compared with both
    // the view and the viewport.
    const bool fromThisView = event->source() == this || event->source() == viewport();
    const Qt::DropAction action =
        dragOperationAt(event->mimeData(), event->position(), event->modifiers(), fromThisView);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action is set explicitly and then accepted with accept(); acceptProposedAction() would
    // put the proposed action back in place of the one worked out here.
    event->setDropAction(action);
    event->accept();
}

void Vx5TextView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_drawDropInserter = false;
    if (textScrollView())
        textScrollView()->setScrollSpeedToSlow(false);
    viewport()->update();
    event->accept();
}

void Vx5TextView::dropEvent(QDropEvent *event)
{
    m_drawDropInserter = false;
    viewport()->update();
    const bool fromThisView = event->source() == this || event->source() == viewport();
    // A plain copy is narrowed to exactly CopyAction, because the drop code compares against that
    // value to decide whether the dragged selection must be removed. Otherwise the full set of
    // possible actions is passed on.
    const Qt::DropActions actions =
        event->dropAction() == Qt::CopyAction ? Qt::CopyAction : event->possibleActions();
    const bool done = velloxDragOperation(event->mimeData(), event->position(), event->modifiers(),
                                          fromThisView, actions);
    if (textScrollView())
        textScrollView()->setScrollSpeedToSlow(false);
    if (!done) {
        event->ignore();
        return;
    }
    // A move within this view has already taken the text away.
    event->setDropAction(fromThisView ? Qt::CopyAction : event->proposedAction());
    event->accept();
}

// ---- the dispatcher --------------------------------------------------------------------------

void Vx5TextView::insertTextAt(qsizetype location, const QString &text)
{
    // The location is clamped to the text, so a stale index cannot reach past the end. The caret
    // is put there before the replacement, and the text is normalized on its way in.
    const Range at{std::clamp<qsizetype>(location, 0, textStorage()->length()), 0};
    setSelectedRange(at);
    replaceCharacters(at, pasteboard::normalizedForInsertion(text));
}

void Vx5TextView::insertTextAt(qsizetype location, const platform::AttributedString &text)
{
    const Range at{std::clamp<qsizetype>(location, 0, textStorage()->length()), 0};
    setSelectedRange(at);
    replaceCharacters(at, RichTextPasteboard::normalizedForInsertion(text));
}

// Tries the kinds of data from the most specific to the plainest: pictures, bookmarks, files, a
// titled URL, remote URLs, an address dropped with Control, a multiple selection and finally the
// platform drop. The order matters, because one drop often carries several formats; a browser
// link, for instance, may also offer plain text. The result says whether the drop was taken.
bool Vx5TextView::velloxDragOperation(const QMimeData *data, QPointF viewportPoint,
                                      Qt::KeyboardModifiers modifiers, bool fromThisView,
                                      Qt::DropActions sourceActions)
{
    platform::TextStorage *storage = textStorage();
    if (!data || !storage || !isEditable())
        return false;
    beginUserEvent();
    breakUndoCoalescing();
    // Stays open until the function returns, so the removal of a moved selection and every
    // insertion fall into one undo step on all paths.
    const UndoGroup group(allowsUndo() ? undoManager() : nullptr);
    const qsizetype d = characterIndexOfPoint(viewportPoint);
    // The distance from the drop point to the end of the text. Insertions at the drop point leave
    // it unchanged, so the running location is length minus tail: with length 100 and d 40, tail
    // is 60, and after 5 inserted characters the next item goes to 105 - 60 = 45.
    const qsizetype tail = storage->length() - d;
    const bool control = modifiers & Qt::ControlModifier;
    EditingViewDocument *doc = document();
    // A tag document gets its links as HTML tags, so it is kept out of the rich link branches even
    // when the view holds rich text.
    const bool richLinks = isRichText() && !(doc && doc->isTagDocument());
    const bool tagDocument = doc && doc->isTagDocument();
    // The platform's own drop: the text (or the dragged files' paths) at the drop point, a
    // move from this view taking the selection away first.
    auto platformDrop = [&]() -> bool {
        QString text = data->text();
        // URLs take precedence over the plain text of the drop: local files give their paths,
        // others the full URL, one per line.
        if (data->hasUrls()) {
            QStringList names;
            for (const QUrl &url : data->urls())
                names.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
            text = names.join(u'\n');
        }
        const auto rich = isRichText() && !data->hasUrls() ? RichTextPasteboard::readRichText(data)
                                                           : std::nullopt;
        // Checked before anything is removed, so a move with nothing to insert does not lose the
        // selection.
        if (text.isEmpty() && !rich)
            return false;
        qsizetype at = d;
        if (fromThisView && sourceActions != Qt::CopyAction && !control) {
            const QVector<Range> ranges = selectedRanges();
            // Removing from the last range to the first keeps the positions of the remaining
            // ranges valid, given that the ranges are in ascending order. Ranges that end at or
            // before the drop point pull it back: with {5, 3} removed, a drop at 20 lands at 17.
            for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
                if (range->isEmpty())
                    continue;
                replaceCharacters(*range, QString());
                if (range->end() <= at)
                    at -= range->length;
            }
        }
        if (rich)
            insertTextAt(at, *rich);
        else
            insertTextAt(at, text);
        return true;
    };
    // Pictures dropped from elsewhere into rich text become attachments.
    if (richLinks && doc && !control && !fromThisView) {
        // Image data without a URL has no file behind it, so it is handed over as a picture under
        // a fixed name. Files take the loop below.
        if (data->hasImage() && !data->hasUrls()) {
            doc->insertImage(qvariant_cast<QImage>(data->imageData()), Range{d, 0},
                             QStringLiteral("Dropped Graphic.tiff"));
            return true;
        }
        bool inserted = false;
        // The call stands before the || so that it runs for each path; the other way round, the
        // first success would stop further files from being inserted. If the document takes none
        // of them, the drop goes on to the later cases.
        for (const QString &path : localFilesOfDrop(data))
            inserted = doc->insertDroppedImageFile(path, storage->length() - tail) || inserted;
        if (inserted)
            return true;
    }
    if (doc && doc->hasBookmarkData(data)) {
        doc->insertDroppedBookmarks(data, d);
        return true;
    }
    const QStringList files = localFilesOfDrop(data);
    if (!files.isEmpty()) {
        bool handled = false;
        // dropFiles takes tail rather than d because each file moves the place where the next one
        // belongs. When it reports the files as unhandled, their paths are inserted as text.
        const bool dropped = dropFiles(files, tail, modifiers, &handled);
        if (!handled)
            return platformDrop();
        return dropped;
    }
    if (const auto titled = urlWithTitle(data)) {
        if (tagDocument)
            doc->insertHTMLTagOfURL(titled->first, d, titled->second);
        else if (richLinks && doc)
            doc->insertDroppedLink(titled->second.isEmpty() ? titled->first.toString()
                                                            : titled->second,
                                   titled->first, d);
        else
            insertTextAt(d, titled->first.toString());
        return true;
    }
    // Only the first remote URL is used. With Control held this case is skipped, so that the text
    // of the drop is examined as an address below.
    if (const QList<QUrl> urls = remoteUrls(data); !urls.isEmpty() && !control) {
        const QString s = urls.first().toString();
        if (richLinks && doc) {
            // A picture dragged along with its URL into rich text is not turned into a link;
            // platformDrop inserts the URL as text.
            if (data->hasImage())
                return platformDrop();
            doc->insertDroppedLink(s, urls.first(), d);
        } else if (tagDocument) {
            doc->insertHTMLTagOfURL(urls.first(), d, QString());
        } else {
            insertTextAt(d, s);
        }
        return true;
    }
    // Control asks for a link, but text that is not entirely one address is dropped as ordinary
    // text.
    if (control && data->hasText()) {
        const QString text = data->text();
        if (!TextClickTarget::isWholeAddress(text))
            return platformDrop();
        if (richLinks && doc)
            doc->insertDroppedLink(text, QUrl(text), d);
        else if (tagDocument)
            doc->insertHTMLTagOfURL(QUrl(text), d, QString());
        else
            insertTextAt(d, text);
        return true;
    }
    // Into empty text even a multiple selection goes by the platform drop.
    if (pasteboard::isMultipleSelection(data) && storage->length() > 0)
        return dropMultipleSelection(data, d, fromThisView, sourceActions);
    return platformDrop();
}

// Each file lands at the running location, so several follow one another at the drop point.
bool Vx5TextView::dropFiles(const QStringList &paths, qsizetype tail,
                            Qt::KeyboardModifiers modifiers, bool *handled)
{
    EditingViewDocument *doc = document();
    const bool richLinks = isRichText() && !(doc && doc->isTagDocument());
    *handled = false;
    for (const QString &path : paths) {
        // Computed afresh for each path, since the previous insertion has made the text longer.
        const qsizetype r = textStorage()->length() - tail;
        if (modifiers & Qt::ControlModifier) {
            if (doc && doc->isTagDocument())
                doc->insertHTMLTagOfURL(QUrl::fromLocalFile(path), r, QString());
            else if (richLinks && doc)
                doc->insertDroppedLink(path, QUrl::fromLocalFile(path), r);
            else
                insertTextAt(r, path);
            *handled = true;
        } else if (modifiers & Qt::AltModifier) {
            // With Alt and no Control the files are passed over, handled stays false and the
            // caller inserts the paths instead of the contents.
            continue;
        } else if (isMediaFile(path)) {
            *handled = false; // the ordinary drop takes it
        } else if (doc && doc->isTagDocument()) {
            doc->insertHTMLTagOfURL(QUrl::fromLocalFile(path), r, QString());
            *handled = true;
        } else {
            *handled = doc && doc->insertContentOfFile(path, r);
        }
    }
    // The caller looks at this result only when handled is true; handled is what chooses between
    // this and the platform drop.
    return true;
}

bool Vx5TextView::dropMultipleSelection(const QMimeData *data, qsizetype dropIndex,
                                        bool fromThisView, Qt::DropActions sourceActions)
{
    qsizetype d = dropIndex;
    if (fromThisView && sourceActions != Qt::CopyAction) {
        const QVector<Range> ranges = selectedRanges();
        QVector<Range> removed;
        for (const Range &range : ranges) {
            if (!range.isEmpty())
                removed.append(range);
        }
        // All ranges go in one call, each with an empty replacement, so no positions need
        // adjusting between removals.
        if (!removed.isEmpty())
            replaceCharactersInRanges(removed, QVector<QString>(removed.size()));
        // The ranges still hold positions from before the removal, so they are compared with the
        // original drop index and not with the shrinking d. With {2, 3} and {10, 4} removed, a
        // drop at 20 becomes 20 - 3 - 4 = 13.
        for (const Range &range : removed) {
            if (range.end() <= dropIndex)
                d -= range.length;
        }
    }
    // The paste works from the selection, so the caret must be at the adjusted drop point first.
    setSelectedRange(Range{d, 0});
    doBoxPaste(data, false);
    return true;
}

// ---- dragging the selection out --------------------------------------------------------------

void Vx5TextView::dragSelection()
{
    if (selectedText().isEmpty())
        return;
    auto *drag = new QDrag(viewport());
    QMimeData *data = mimeDataForSelection();
    // Added before setMimeData, which hands ownership of the data to the drag.
    addCurrentMarkObjectToPboard(data);
    drag->setMimeData(data);
    viewport()->setCursor(Qt::ClosedHandCursor);
    // exec() runs its own event loop until the drag ends, so the selection may change meanwhile.
    // The copy lets the code below delete the text only if the same ranges are still selected.
    const QVector<Range> before = selectedRanges();
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move into another place takes the text from here; a drop here has done it already.
    const bool elsewhere = drag->target() != viewport() && drag->target() != this;
    if (action == Qt::MoveAction && elsewhere && isEditable() && selectedRanges() == before)
        deleteSelection([](qsizetype position) { return Range{position, 0}; });
}

void Vx5TextView::addCurrentMarkObjectToPboard(QMimeData *data) const
{
    if (EditingViewDocument *doc = document())
        doc->writeMarkRecord(data, selectedRange());
}
