// Links in the text: making links to bookmarks (here or in another document, which is found
// again through an alias record), inserting them and dropped bookmark trees as one undo step,
// and following a clicked link. Opening anything outside the editor goes through the safe
// opener only.
#include "document/Vx5Document.h"

#include "document/Vx5AliasRecord.h"
#include "document/Vx5LinkSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/SafeOpener.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributeRuns.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDir>

#include <algorithm>

using platform::Range;

namespace {

// A link's range inside the inserted text, and the link.
using LinkedPiece = std::pair<Range, QVariant>;

// Text built from left to right together with the links in it. Each range counts from the start of
// this text, not of the document, so it stays right only while text is added at the end and
// nothing is put in front.
struct LinkedText
{
    QString text;
    QList<LinkedPiece> links;

    void appendLink(const QString &name, const QVariant &link)
    {
        text += u' ';
        // The range is taken after the leading space and before the name is added, so the link
        // covers the name but neither space. With empty text and the name "Intro" the text becomes
        // " Intro " with the link at {1, 5}; a following "A" is linked at {8, 1}.
        links.append({Range{text.size(), name.size()}, link});
        text += name + u' ';
    }
};

// Walks the tree depth first: the node's own link, then each child with its whole subtree. The
// links are made by the target, because an alias to the source has to be made against the path of
// the document that will hold it.
void appendTree(const Vx5Document &target, const Vx5BookMark &node, const Vx5Document *source,
                LinkedText &out)
{
    out.appendLink(node.displayName(), target.linkBookMarkForNode(node, source).toVariant());
    for (int i = 0; i < node.childCount(); ++i) {
        const Vx5BookMark *child = node.childAt(i);
        // The line break stands before each child, so the text doesn't end with one, and the node
        // the walk starts from gets neither break nor tabs here.
        out.text += u'\n' + QString(child->childDepth(), u'\t');
        appendTree(target, *child, source, out);
    }
}

void followLinkBookMark(Vx5Document *document, const Vx5LinkBookMark &link)
{
    // An empty alias means the bookmark is in the clicked document itself; linkBookMarkForNode
    // leaves it empty when the source is null or that same document.
    if (link.documentAlias.isEmpty()) {
        document->selectAnchorOfIdentifier(link.identifier);
        return;
    }
    // Resolved against this document's path, the same second argument that was given when the
    // alias was made. If it leads nowhere, the click ends without a change.
    const std::optional<QString> path =
        Vx5AliasRecord::resolve(link.documentAlias, document->documentName());
    if (!path)
        return;
    // A document that is already open is used as it is; only otherwise is the file opened. In both
    // cases identifier 0 stands for "no anchor", and the stored range is used instead.
    if (Vx5Document *open = Vx5Document::documentForPath(*path)) {
        if (link.identifier != 0)
            open->selectAnchorOfIdentifier(link.identifier);
        else
            open->setSelectedRange(link.range, true);
        return;
    }
    Vx5Document *opened =
        Vx5Document::openDocumentWithPath(*path, editorServices().windowForOpening());
    if (!opened)
        return;
    if (link.identifier != 0)
        opened->jumpToAnchorOfIdentifier(link.identifier);
    else
        opened->jumpToCharRange(link.range, true);
}

bool openOutside(const QVariant &link, QWidget *window)
{
    // The exact type is compared, not convertibility: Qt can turn a string into a QUrl, so a
    // looser test would take strings in here and an absolute path would never reach openFile.
    if (link.metaType() == QMetaType::fromType<QUrl>())
        return platform::SafeOpener::openUrl(link.toUrl(), window);
    if (link.metaType() == QMetaType::fromType<QString>()) {
        const QString text = link.toString();
        if (QDir::isAbsolutePath(text))
            return platform::SafeOpener::openFile(text, window);
        return platform::SafeOpener::openUrl(QUrl(text), window);
    }
    return false;
}

} // namespace

// Called on the document that will contain the link; source is the one that owns the node, with
// null meaning this document. The link's range isn't filled in, so following it relies on the
// identifier.
Vx5LinkBookMark Vx5Document::linkBookMarkForNode(const Vx5BookMark &node,
                                                 const Vx5Document *source) const
{
    Vx5LinkBookMark link;
    if (source && source != this) {
        const QString sourcePath =
            source->revertFileName().isEmpty() ? source->documentName() : source->revertFileName();
        link.documentAlias = Vx5AliasRecord::make(sourcePath, documentName());
    }
    link.documentName = source ? source->displayName() : displayName();
    link.markName = node.displayName();
    link.identifier = node.identifier();
    return link;
}

void Vx5Document::setBookmarkLink(const QVariant &link, Range range)
{
    Vx5TextView *view = firstPaneTextView();
    range = range.intersection(Range{0, m_textStorage->length()});
    // The view is asked before anything changes, with the text that is already there, since only
    // attributes will differ. A refusal leaves the storage untouched; a change that goes through
    // is closed by didChangeText below.
    if (!view || range.isEmpty() ||
        !view->shouldChangeTextInRange(range, m_textStorage->mid(range.location, range.length)))
        return;
    platform::AttributeRuns runs = m_textStorage->attributedString().runs().slice(range);
    // An invalid variant is the way to remove a link from the range.
    if (link.isValid())
        runs.addAttribute(Range{0, range.length}, Vx5LinkBookMark::linkAttributeName(), link);
    else
        runs.removeAttribute(Range{0, range.length}, Vx5LinkBookMark::linkAttributeName());
    QVector<std::pair<Range, platform::Attributes>> changed;
    runs.enumerate(Range{0, range.length}, [&](Range run, const platform::Attributes &attributes) {
        // The slice counts from 0, the storage from the start of the document. For the range {10,
        // 5}, a run at {2, 3} in the slice goes back as {12, 3}.
        changed.append({Range{run.location + range.location, run.length}, attributes});
        return true;
    });
    setAttributeRunsUndoably(changed);
    view->didChangeText();
}

namespace {

// The inserted text carries only its own links, and no anchor of the text it lands beside.
QVector<std::pair<Range, platform::Attributes>>
insertedAttributes(const platform::AttributeRuns &all, Range inserted,
                   const QList<LinkedPiece> &links)
{
    platform::AttributeRuns runs = all.slice(inserted);
    const Range whole{0, inserted.length};
    // Both removals must come before the new links are added, or they would strip those too.
    runs.removeAttribute(whole, Vx5LinkBookMark::linkAttributeName());
    runs.removeAttribute(whole, Vx5Anchor::attributeName());
    for (const LinkedPiece &piece : links)
        runs.addAttribute(piece.first, Vx5LinkBookMark::linkAttributeName(), piece.second);
    QVector<std::pair<Range, platform::Attributes>> changed;
    runs.enumerate(whole, [&](Range run, const platform::Attributes &attributes) {
        changed.append({Range{run.location + inserted.location, run.length}, attributes});
        return true;
    });
    return changed;
}

} // namespace

bool Vx5Document::insertLinkOfName(const QString &name, const QVariant &link, qsizetype location)
{
    LinkedText linked;
    linked.appendLink(name, link);
    return insertLinkedText(linked.text, linked.links, location);
}

bool Vx5Document::insertBookmarkLink(const Vx5LinkBookMark &link, qsizetype location)
{
    return insertLinkOfName(link.markName, link.toVariant(), location);
}

bool Vx5Document::insertBookmark(const Vx5BookMark &node, const Vx5Document *source,
                                 qsizetype index)
{
    LinkedText linked;
    appendTree(*this, node, source, linked);
    return insertLinkedText(linked.text, linked.links, index);
}

bool Vx5Document::insertBookmarkData(const QByteArray &archive, const Vx5Document *source,
                                     qsizetype index)
{
    const auto nodes = Vx5BookMark::unarchiveArray(archive);
    // An archive that can't be read or holds no nodes is turned down before the text or the undo
    // stack is touched.
    if (!nodes || nodes->empty())
        return false;
    LinkedText linked;
    for (const auto &node : *nodes)
        appendTree(*this, *node, source, linked);
    return insertLinkedText(linked.text, linked.links, index);
}

// The common end of all the insertions. The text goes in first, then its attributes are set over
// the range it now fills, both in one undo group; returns whether the text was accepted.
bool Vx5Document::insertLinkedText(const QString &text, const QList<LinkedPiece> &links,
                                   qsizetype index)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view)
        return false;
    // An index outside the text is moved to its nearest end: 50 in a text of 20 characters inserts
    // at 20, a negative one at 0.
    index = std::clamp<qsizetype>(index, 0, m_textStorage->length());
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    const bool inserted = view->replaceCharacters(Range{index, 0}, text);
    if (inserted) {
        const Range range{index, text.size()};
        // The runs have to be read after the insertion, since the range only exists in the storage
        // from then on.
        setAttributeRunsUndoably(
            insertedAttributes(m_textStorage->attributedString().runs(), range, links));
        view->didChangeText();
    }
    // Outside the test for success, so that a group begun above is also ended when the view
    // refuses the text.
    if (undo)
        undo->endUndoGrouping();
    return inserted;
}

bool Vx5Document::textViewClickedOnLink(const QVariant &link, qsizetype)
{
    // Bookmark links are tried first and count as handled even when their document can't be found;
    // such a link isn't passed on to openOutside.
    if (const std::optional<Vx5LinkBookMark> mark = Vx5LinkBookMark::fromVariant(link)) {
        followLinkBookMark(this, *mark);
        return true;
    }
    return openOutside(link, windowWidget());
}

// A string is taken as a local path and a QUrl as a remote address; any other type does nothing.
// An open document only gets the selection, one opened here jumps to the range.
void Vx5Document::jumpToAnotherDocumentOf(const QVariant &pathOrUrl, Range range)
{
    if (pathOrUrl.metaType() == QMetaType::fromType<QString>()) {
        const QString path = pathOrUrl.toString();
        if (Vx5Document *open = documentForPath(path)) {
            open->setSelectedRange(range, true);
        } else if (Vx5Document *opened =
                       openDocumentWithPath(path, editorServices().windowForOpening())) {
            opened->jumpToCharRange(range, true);
        }
    } else if (pathOrUrl.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = pathOrUrl.toUrl();
        if (Vx5Document *open = documentForRemoteURL(url)) {
            open->setSelectedRange(range, true);
            return;
        }
        // The document arrives through the callback, with null if there is none. The range is
        // captured by value, so the callback doesn't depend on this call's variables.
        editorServices().openRemoteURL(url.toString(QUrl::FullyEncoded),
                                       [range](Vx5Document *opened) {
                                           if (opened)
                                               opened->jumpToCharRange(range, true);
                                       });
    }
}

void Vx5Document::showLinkSheet(QAction *)
{
    Vx5SheetController *controller = loadSheetController();
    if (m_textStorage->length() == 0 || !controller)
        return;
    // The sheet is kept and reused. The cast also gives null when there is no sheet yet, which
    // leads to a new one; document and selection are set afresh each time it is shown.
    auto *sheet = qobject_cast<Vx5LinkSheet *>(m_linkSheet.data());
    if (!sheet) {
        sheet = new Vx5LinkSheet(windowWidget());
        m_linkSheet = sheet;
    }
    sheet->setDocument(this);
    sheet->setLinkInfoForRange(selectedRange());
    controller->beginSheet(sheet);
}
