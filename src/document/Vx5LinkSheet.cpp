/*
 * Edits the link over one stretch of text through a pending value that reaches the document only
 * on OK. setDocument comes first, then setLinkInfoForRange, which fixes the target range, reads
 * its present link and clears the dirty flag. A drop goes from the field's signal to takeDrop,
 * which makes a file, URL or bookmark link of it and stores that with setTargetLink; Clear stores
 * an invalid value the same way. okClicked replaces the old link with the pending one, or leaves
 * the document alone if the flag is still off.
 */
#include "document/Vx5LinkSheet.h"

#include "document/SheetFields.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using platform::filledIn;
using platform::localized;
using platform::Range;

namespace {

const QString kNoLinkText = QStringLiteral(
    "No Link is connected. You can make a new link with dropping your target file, URL or "
    "bookmark here.");

QList<QUrl> localFileUrls(const QMimeData *data)
{
    QList<QUrl> files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void tellBookmarkNotSaved(QWidget *window)
{
    platform::AlertSpec spec;
    spec.title = localized("Bookmark data are not saved yet.");
    spec.message =
        localized("You need to save the Bookmark document before making a link to the bookmark.");
    spec.buttons = {localized("OK")};
    spec.window = window;
    platform::Alert::runModal(spec);
}

} // namespace

// --- the drop field

Vx5LinkTextField::Vx5LinkTextField(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
    setWordWrap(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(280, 64);
    setAlignment(Qt::AlignCenter);
}

bool Vx5LinkTextField::canTake(const QMimeData *data)
{
    // This looks only at the kinds of data on offer. Plain text that is no URL or mail address
    // gets in here and is turned down later by takeDrop.
    return data &&
           (data->hasText() || data->hasUrls() || Vx5BookmarkPasteboard::hasBookmarks(data));
}

void Vx5LinkTextField::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a copy is accepted, so the drag source keeps what was dragged.
    if (canTake(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void Vx5LinkTextField::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The mime data belongs to the drag, so receivers must use it during this call and not keep
    // the pointer.
    emit dropped(event->mimeData());
}

// --- the sheet

Vx5LinkSheet::Vx5LinkSheet(QWidget *parent)
    : QDialog(parent), m_dropField(new Vx5LinkTextField(this))
{
    setWindowTitle(localized("Link"));
    m_dropField->setObjectName(QStringLiteral("linkDescriptionField"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dropField);
    auto *buttons = new QWidget(this);
    buttons->setLayout(new QHBoxLayout);
    m_clearButton = sheetfields::addButton(this, buttons, localized("Clear"), false);
    QPushButton *cancel = sheetfields::addButton(this, buttons, localized("Cancel"), false);
    QPushButton *ok = sheetfields::addButton(this, buttons, localized("OK"), true);
    layout->addWidget(buttons);
    connect(m_clearButton, &QPushButton::clicked, this, &Vx5LinkSheet::clearClicked);
    connect(cancel, &QPushButton::clicked, this, &Vx5LinkSheet::cancelClicked);
    connect(ok, &QPushButton::clicked, this, &Vx5LinkSheet::okClicked);
    connect(m_dropField, &Vx5LinkTextField::dropped, this, &Vx5LinkSheet::takeDrop);
}

bool Vx5LinkSheet::isURLOrMail(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "([a-z]+://[\\-_\\.!~\\*'\\(\\)a-zA-Z0-9\\x{3001}-\\x{9fff};/\\?:@&=\\+$,%#]+)|"
        "((mailto:)?[a-zA-Z_.0-9\\-]*@[a-zA-Z._0-9\\-]*)")));
    return pattern.match(text).hasMatch();
}

QString Vx5LinkSheet::descriptionOfLink(const QVariant &link)
{
    // The attribute may hold a bookmark link, a QUrl or a string, so the exact type picks the
    // wording. dispTarget relies on an empty result meaning no link.
    if (const auto mark = Vx5LinkBookMark::fromVariant(link))
        return filledIn(localized("Link to Bookmark\n%@: %@"),
                        {mark->documentName, mark->markName});
    if (link.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = link.toUrl();
        if (url.isLocalFile())
            return filledIn(localized("Link to File\n%@"), {url.toLocalFile()});
        return filledIn(localized("Link to URL\n%@"), {url.toString()});
    }
    if (link.metaType() == QMetaType::fromType<QString>() && !link.toString().isEmpty())
        return filledIn(localized("Link to URL\n%@"), {link.toString()});
    return QString();
}

void Vx5LinkSheet::setLinkInfoForRange(Range range)
{
    m_dirty = false;
    const qsizetype length = m_document ? m_document->textStorage()->length() : 0;
    // A bare caret stands for one character: the one after it, or the last one when it sits at the
    // end. In a text of 10, caret 4 gives {4,1} and caret 10 gives {9,1}. In an empty text the
    // clipping below leaves nothing of {0,1}.
    if (range.length == 0) {
        const bool atEnd = range.location >= length && range.location > 0;
        range = Range{atEnd ? length - 1 : range.location, 1};
    }
    m_targetRange = range.intersection(Range{0, length});
    // The link at the first character speaks for the whole range. An empty text has no character
    // to ask, hence the length test.
    m_targetLink = m_document && length > 0
                       ? m_document->textStorage()->attributedString().attributeAt(
                             Vx5LinkBookMark::linkAttributeName(), m_targetRange.location)
                       : QVariant();
    dispTarget();
}

QString Vx5LinkSheet::descriptionText() const
{
    return m_dropField->text();
}

void Vx5LinkSheet::dispTarget()
{
    const QString description = descriptionOfLink(m_targetLink);
    if (description.isEmpty()) {
        m_dropField->setText(platform::localizedString(kNoLinkText));
        m_dropField->setStyleSheet(QStringLiteral("color: gray"));
    } else {
        m_dropField->setText(description);
        m_dropField->setStyleSheet(QStringLiteral("color: black"));
    }
    m_clearButton->setEnabled(!description.isEmpty());
}

void Vx5LinkSheet::setTargetLink(const QVariant &link)
{
    m_targetLink = link;
    // Set even if the new value equals the old one, so okClicked will then rewrite the link.
    m_dirty = true;
    dispTarget();
}

void Vx5LinkSheet::addFileLink(const QString &path)
{
    setTargetLink(QUrl::fromLocalFile(path));
}

void Vx5LinkSheet::addURLLink(const QUrl &url)
{
    setTargetLink(url);
}

void Vx5LinkSheet::addBookmarkLink(const Vx5LinkBookMark &link)
{
    setTargetLink(link.toVariant());
}

bool Vx5LinkSheet::takeDrop(const QMimeData *data)
{
    if (!data || !m_document)
        return false;
    // Local files win over other URLs whatever their order: a web address followed by a file gives
    // the file. Further files are ignored.
    if (const QList<QUrl> files = localFileUrls(data); !files.isEmpty()) {
        addFileLink(files.first().toLocalFile());
        return true;
    }
    if (data->hasUrls() && !data->urls().isEmpty()) {
        addURLLink(data->urls().first());
        return true;
    }
    // Text is tried only when no bookmarks are on offer, so a text form lying beside bookmark data
    // cannot win over it.
    if (!Vx5BookmarkPasteboard::hasBookmarks(data)) {
        const QString text = data->text().trimmed();
        if (data->hasText() && isURLOrMail(text)) {
            // A bare mail address would open nothing.
            const bool bareMail =
                !text.contains(QLatin1String("://")) && !text.startsWith(QLatin1String("mailto:"));
            addURLLink(QUrl(bareMail ? QStringLiteral("mailto:") + text : text));
            return true;
        }
        platform::Alert::beep();
        return false;
    }
    const auto nodes = Vx5BookmarkPasteboard::readBookmarks(data);
    if (!nodes || nodes->empty())
        return false;
    const Vx5Document *source = Vx5BookmarkPasteboard::bookmarksSourceDocument(data);
    // A bookmark of this same document is accepted even while the document is untitled; one from
    // elsewhere needs a source that is found and is not untitled.
    if (!source || (source != m_document && source->isUntitled())) {
        tellBookmarkNotSaved(this);
        return false;
    }
    // Only the first dragged bookmark is used, as the target range takes one link.
    addBookmarkLink(m_document->linkBookMarkForNode(*nodes->front(), source));
    return true;
}

// Needs a live document, which okClicked has checked.
void Vx5LinkSheet::removeCurrentLink()
{
    const qsizetype length = m_document->textStorage()->length();
    if (m_targetRange.location >= length)
        return;
    Range run;
    const QVariant current = m_document->textStorage()->attributedString().attributeAt(
        Vx5LinkBookMark::linkAttributeName(), m_targetRange.location, &run);
    // Clears the run reported around the target's start, which can reach past the target: with a
    // link over {3,8} and a target of {5,2}, all of {3,8} loses it.
    if (current.isValid())
        m_document->setBookmarkLink(QVariant(), run);
}

void Vx5LinkSheet::okClicked()
{
    if (m_document && m_dirty) {
        platform::UndoManager *undo = m_document->undoManager();
        undo->beginUndoGrouping();
        // Removing comes first because the old link may be longer than the target; setting the new
        // one alone would leave the ends pointing to the old place.
        removeCurrentLink();
        if (m_targetLink.isValid())
            m_document->setBookmarkLink(m_targetLink, m_targetRange);
        undo->endUndoGrouping();
    }
    // Cleared before closing, so slots of the dialog's finished signal find no pending link.
    m_targetLink.clear();
    accept();
}

void Vx5LinkSheet::cancelClicked()
{
    // m_dirty keeps its value here; setLinkInfoForRange resets it for the next use.
    m_targetLink.clear();
    reject();
}

void Vx5LinkSheet::clearClicked()
{
    setTargetLink(QVariant());
}
