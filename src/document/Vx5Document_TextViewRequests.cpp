// What the document does for its text views' clicks, pastes and drops: brackets balanced on a
// double click, saved find results opened by Ctrl+click, links followed and described, and
// links inserted where something was dropped.
#include "document/Vx5Document.h"

#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5BracketMatcher.h"
#include "document/Vx5LinkBookMark.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "views/LinkDescription.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

using platform::Range;

// Answers what the text views ask of the document and tells them, through a bool, whether a click
// or drop was dealt with. The document kind decides which brackets count. Links are followed and
// inserted by other methods of the document, while bookmark data passes through the bookmark
// pasteboard, which also finds the document it came from.
bool Vx5Document::isCSS() const
{
    // Only the part after the last dot is compared, in either case, so "a.min.CSS" matches. The
    // text itself is not looked at.
    return QFileInfo(m_documentName).suffix().compare(u"css", Qt::CaseInsensitive) == 0;
}

bool Vx5Document::isXHTML() const
{
    // Compiled once and shared. The match is case-sensitive, may lie anywhere in the text and must
    // find XHTML before the tag's closing bracket.
    static const QRegularExpression doctype(QStringLiteral("<!DOCTYPE[^>]*XHTML"));
    return doctype.match(string()).hasMatch();
}

bool Vx5Document::isTagDocument() const
{
    return isHTMLSource() || isCSS();
}

bool Vx5Document::balanceBracketAt(qsizetype index)
{
    if (index < 0 || index >= m_textStorage->length())
        return false;
    const QChar character = m_textStorage->characterAt(index);
    const bool htmlSource = isHTMLSource();
    bool bracket = false;
    // The pairs depend on whether the text is HTML source, and either side of a pair will do.
    for (const BracketPair &pair : bracketPairs(htmlSource))
        bracket = bracket || pair.open == character || pair.close == character;
    Vx5TextView *view = focusTextView();
    if (!bracket || !view)
        return false;
    // balanceParentheses gets no position, so the caret is put at the bracket first. True means
    // that a bracket was clicked, not that its partner was found.
    view->setSelectedRange(Range{index, 0});
    balanceParentheses(nullptr);
    return true;
}

// Saved find results name a file by its path or by a URL.
void Vx5Document::openSavedResult(const QString &pathOrUrl, Range range)
{
    // A leading slash marks a path; anything else is read as a URL.
    if (pathOrUrl.startsWith(u'/'))
        jumpToAnotherDocumentOf(pathOrUrl, range);
    else
        jumpToAnotherDocumentOf(QUrl(pathOrUrl), range);
}

bool Vx5Document::followClickedLink(const QVariant &link, qsizetype index)
{
    return textViewClickedOnLink(link, index);
}

QString Vx5Document::describeLink(const QVariant &link) const
{
    if (const auto mark = Vx5LinkBookMark::fromVariant(link)) {
        QString text = platform::localized("Link to Bookmark\n%@: %@");
        const qsizetype first = text.indexOf(u"%@");
        if (first >= 0)
            text.replace(first, 2, mark->documentName);
        // The search resumes after the inserted name, so a "%@" inside a document name is not
        // taken for the second placeholder. In the untranslated text the first is at 17; with
        // "a.txt" the search starts at 22 and finds the second at 24.
        const qsizetype second =
            text.indexOf(u"%@", std::max<qsizetype>(0, first) + mark->documentName.size());
        if (second >= 0)
            text.replace(second, 2, mark->markName);
        return text;
    }
    return views::linkDescription(link);
}

void Vx5Document::insertDroppedLink(const QString &name, const QVariant &target, qsizetype location)
{
    insertLinkOfName(name, target, location);
}

bool Vx5Document::hasBookmarkData(const QMimeData *data) const
{
    return Vx5BookmarkPasteboard::hasBookmarks(data);
}

// Bookmarks of another document become links to it only once it has been saved: the link
// names its file.
bool Vx5Document::insertDroppedBookmarks(const QMimeData *data, qsizetype index)
{
    if (!Vx5BookmarkPasteboard::hasBookmarks(data))
        return false;
    Vx5Document *source = Vx5BookmarkPasteboard::bookmarksSourceDocument(data);
    // Bookmarks from this document, or with no known source, pass even when nothing is saved.
    if (source && source != this && source->isUntitled()) {
        platform::Alert::runModal(
            {platform::localized("Bookmark data are not saved yet."),
             platform::localized(
                 "You need to save the Bookmark document before making a link to the bookmark."),
             {platform::localized("OK")}});
        // True although nothing was inserted: the data was bookmarks and the user has been told,
        // so the drop is finished.
        return true;
    }
    insertBookmarkData(data->data(Vx5BookmarkPasteboard::bookmarksMimeType()), source, index);
    return true;
}

void Vx5Document::writeMarkRecord(QMimeData *data, Range range) const
{
    Vx5BookmarkPasteboard::writeMarkRecord(data, Vx5MarkRecord::forDocument(this, range));
}
