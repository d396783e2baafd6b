// The document's anchors and bookmark tree: making anchors over ranges (asking before one
// overlaps another), bookmarking the selection, finding, selecting, renaming and removing
// anchors, and rebuilding the tree from the text.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "tools/Vx6AutoIndex.h"

#include <algorithm>

using platform::localized;
using platform::Range;

namespace {

// An empty range anchors one character: the one at the caret, or the last one at the end.
Range anchorRangeFor(Range range, qsizetype textLength)
{
    // The location is clamped first because the limit for the length depends on it. In a text of
    // 10 characters {8, 5} becomes {8, 2}, and {12, 3} becomes {10, 0}, which then counts as an
    // empty range at the end.
    range.location = std::clamp<qsizetype>(range.location, 0, textLength);
    range.length = std::clamp<qsizetype>(range.length, 0, textLength - range.location);
    if (range.length > 0)
        return range;
    // With 10 characters a caret at 10 gives {9, 1}. The text must not be empty, since a length of
    // 0 would give location -1; createAnchorForRange returns before that can happen.
    if (range.location >= textLength)
        return Range{textLength - 1, 1};
    return Range{range.location, 1};
}

bool isBookmarkLineEnd(QChar c)
{
    // Besides the two ASCII line ends, the Unicode line separator and paragraph separator also end
    // a name.
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// The range's text up to its first line end (empty for a range starting at one).
QString anchorNameIn(QStringView text)
{
    // The text "Intro\nMore" gives "Intro"; a text without a line end is taken whole.
    qsizetype end = 0;
    while (end < text.size() && !isBookmarkLineEnd(text[end]))
        ++end;
    return text.first(end).toString();
}

bool userContinuesOverlap()
{
    platform::AlertSpec spec;
    spec.title = localized("Another bookmark already exists in the range.");
    spec.message = localized("If you make new bookmark, The range of old bookmark may be broken.");
    spec.buttons = {localized("Continue"), localized("Cancel")};
    // The answer is the index of the button, so 0 is Continue, the first in the list.
    return platform::Alert::runModal(spec) == 0;
}

} // namespace

quint64 Vx5Document::takeNextSerial()
{
    // The counter is shared by all documents and raised before it is returned, so the first serial
    // is 1 and 0 can stand for no document.
    static quint64 next = 0;
    return ++next;
}

Vx5Document *Vx5Document::documentForSerial(quint64 serial)
{
    for (Vx5Document *document : editorServices().openDocuments()) {
        if (document->serial() == serial)
            return document;
    }
    // A serial whose document is no longer in the open list ends here, so callers have to expect
    // null.
    return nullptr;
}

std::optional<Vx5Anchor> Vx5Document::createAnchorForRange(Range range)
{
    const qsizetype length = m_textStorage->length();
    // An anchor is an attribute on characters, so an empty text has nothing to carry one.
    if (length == 0)
        return std::nullopt;
    range = anchorRangeFor(range, length);
    // The name comes from the adjusted range: a caret before "Title" gives the name "T", and a
    // caret before a line end gives an empty name.
    const Vx5Anchor anchor = Vx5Anchor::make(anchorNameIn(m_textStorage->view(range)));
    const auto existing = Vx5Anchors::anchorRuns(m_textStorage->attributedString(), range);
    // The question comes before the attribute is written, so answering Cancel leaves the text and
    // its old anchors as they were.
    if (!existing.isEmpty() && !userContinuesOverlap())
        return std::nullopt;
    m_textStorage->addAttribute(range, Vx5Anchor::attributeName(), anchor.toVariant());
    return anchor;
}

void Vx5Document::importFromSmartIndex()
{
    const QList<Vx6AutoIndex::Row> rows =
        Vx6AutoIndex::rowsFrom(autoIndexTableArray().value_or(QVariantList()));
    if (rows.isEmpty()) {
        platform::Alert::beep();
        return;
    }
    const QString text = m_textStorage->string();
    std::vector<std::unique_ptr<Vx5BookMark>> collected;
    // A missing anchor ends the whole import, not just the current row: the inner break leaves the
    // item loop and this flag then ends the row loop. Anchors made up to that point stay in the
    // text, and their bookmarks are still added to the tree below.
    bool declined = false;
    for (const Vx6AutoIndex::Row &row : rows) {
        for (const Vx6AutoIndex::Item &item : Vx6AutoIndex::items(text, {row})) {
            if (item.separator)
                continue;
            const std::optional<Vx5Anchor> anchor = createAnchorForRange(item.range);
            if (!anchor) {
                declined = true;
                break;
            }
            collected.push_back(
                std::make_unique<Vx5BookMark>(anchor->identifier, item.title, item.range));
        }
        if (declined)
            break;
    }
    // Items were collected row by row, so their places are mixed: a first row matching at 50 and
    // 90 and a second at 10 end up as 10, 50, 90. The stable sort keeps row order for items that
    // start at the same place.
    std::stable_sort(collected.begin(), collected.end(), [](const auto &a, const auto &b) {
        return a->range().location < b->range().location;
    });
    DocumentWindow *drawer = drawerWindowShowingThis();
    Vx5BookMark *selected = drawer ? drawer->selectedBookmark() : nullptr;
    // New bookmarks become the last siblings of the drawer's selected bookmark, or go under the
    // root when there is no drawer, no selection or no parent.
    Vx5BookMark *parent =
        selected && selected->parentBookMark() ? selected->parentBookMark() : m_rootBookMark.get();
    for (std::unique_ptr<Vx5BookMark> &node : collected)
        parent->addChildBookMark(std::move(node));
    if (drawer)
        drawer->reloadBookmarks();
}

void Vx5Document::bookMarkSelection()
{
    const Range selected = selectedRange();
    const std::optional<Vx5Anchor> anchor = createAnchorForRange(selected);
    if (!anchor)
        return;
    auto node = std::make_unique<Vx5BookMark>(anchor->identifier, anchor->displayName, selected);
    DocumentWindow *drawer = drawerWindowShowingThis();
    Vx5BookMark *after = drawer ? drawer->selectedBookmark() : nullptr;
    // The tree takes over the node, so the plain pointer it returns is what the drawer uses
    // afterwards. The bookmark goes right after the selected one, or to the end of the root
    // without such a neighbour.
    Vx5BookMark *added = after && after->parentBookMark()
                             ? after->parentBookMark()->insertChildBookMark(std::move(node), after)
                             : m_rootBookMark->addChildBookMark(std::move(node));
    if (drawer) {
        // The drawer has to learn of the new node before it can start editing its name.
        drawer->reloadBookmarks();
        drawer->editBookmark(added);
    }
}

std::optional<Vx5Anchor> Vx5Document::findAnchorByIdentifier(double identifier) const
{
    for (const Vx5AnchorRun &run : Vx5Anchors::anchorRuns(m_textStorage->attributedString())) {
        // Identifiers are compared as exact doubles, so callers must pass the stored value
        // unrounded. The first matching run wins.
        if (run.anchor.identifier == identifier)
            return run.anchor;
    }
    return std::nullopt;
}

bool Vx5Document::selectAnchorOfIdentifier(double identifier)
{
    const Range range = findRangeOfBookMark(identifier);
    // An identifier without a range leaves the selection and the focus untouched and reports
    // false.
    if (range.location == platform::NotFound)
        return false;
    jumpToCharRange(range, true);
    makeFirstResponder();
    return true;
}

void Vx5Document::jumpToAnchorOfIdentifier(double identifier)
{
    // The window view selects at once; its view applies the selection once layout settles.
    selectAnchorOfIdentifier(identifier);
}

void Vx5Document::removeAnchorOfIdentifier(double identifier)
{
    Vx5Anchors::removeAnchorOfIdentifier(*m_textStorage, identifier);
}

void Vx5Document::removeAllAnchors()
{
    Vx5Anchors::removeAllAnchors(*m_textStorage);
}

void Vx5Document::renameAnchorOfIdentifier(double identifier, const QString &name)
{
    const Range range = findRangeOfBookMark(identifier);
    if (range.location == platform::NotFound)
        return;
    // The new anchor keeps its identifier and replaces only the name, so lookups by identifier
    // still find it. The bookmark tree is not changed here.
    m_textStorage->addAttribute(range, Vx5Anchor::attributeName(),
                                Vx5Anchor{identifier, name}.toVariant());
}

void Vx5Document::rebuildBookMarks()
{
    // The old nodes go first, or each anchor would be listed twice. The rebuilt tree is flat: each
    // anchor run becomes a direct child of the root, so earlier nesting is not restored.
    m_rootBookMark->removeAllChildren();
    for (const Vx5AnchorRun &run : Vx5Anchors::anchorRuns(m_textStorage->attributedString())) {
        m_rootBookMark->addChildBookMark(std::make_unique<Vx5BookMark>(
            run.anchor.identifier, run.anchor.displayName, run.range));
    }
    // The drawer is reloaded last, once the tree is complete, so that it shows the new nodes.
    if (DocumentWindow *drawer = drawerWindowShowingThis())
        drawer->reloadBookmarks();
}
