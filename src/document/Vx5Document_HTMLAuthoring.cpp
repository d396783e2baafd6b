// What a file or address dropped into HTML or CSS source becomes: the tag that refers to it,
// with its size and a link relative to the document; and images dropped or pasted into rich
// text, inserted as attachments and scaled down to the text width when the user wants that.
// Each insertion goes through the first text view, so it is one undoable change.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "fileio/MediaDimensions.h"
#include "fileio/RemoteHeaderRead.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextContainer.h"
#include "tools/HTMLTagText.h"
#include "views/Vx5TextView.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QProgressDialog>
#include <QUrl>

using HTMLTagText::FileKind;
using platform::Range;

namespace {

// An empty result means that no media tag fits, and insertHTMLTagOfURL then tries its next choice.
// An image needs a readable size to get a tag, while movies and Flash get theirs whatever the size
// lookup gives.
QString tagForLocalMedia(FileKind kind, const QString &path, const QString &link, bool xhtml)
{
    switch (kind) {
    case FileKind::Image:
        if (const auto size = MediaDimensions::imageSize(path))
            return HTMLTagText::imageTag(link, *size, xhtml);
        return {}; // not a picture after all: it goes on as any other file
    case FileKind::Movie:
        return HTMLTagText::movieTag(link, MediaDimensions::movieSize(path));
    case FileKind::Flash:
        return HTMLTagText::flashTag(link, MediaDimensions::flashSize(path));
    default:
        return {};
    }
}

// A remote file's header, read with the event loop running behind a progress dialog whose
// Cancel stops it; nothing after a failure, a time-out or Cancel.
std::optional<QByteArray> readRemoteHeader(const QUrl &url, QWidget *window)
{
    RemoteHeaderRead read(url);
    QProgressDialog progress(window);
    progress.setObjectName(QStringLiteral("remoteHeaderProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setLabelText(
        platform::filledIn(platform::localized("Reading the size of %@..."), {url.toString()}));
    // Equal limits of zero make a busy bar without a percentage, and the zero duration below shows
    // the dialog at once instead of after Qt's usual delay.
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    QObject::connect(&read, &RemoteHeaderRead::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &read, &RemoteHeaderRead::cancel);
    read.start();
    progress.show();
    // A read that finished inside start() has already sent its signal, and a quit sent before
    // exec() is lost. Entering the loop then would wait for a signal that does not come again.
    if (!read.isFinished())
        loop.exec();
    progress.reset();
    if (!read.succeeded())
        return std::nullopt;
    return read.bytes();
}

// The remote counterpart of tagForLocalMedia, with the same meaning of an empty result. Kinds that
// need no size return before anything is read from the network.
QString tagForRemoteMedia(FileKind kind, const QUrl &url, const QString &link, bool xhtml,
                          QWidget *window)
{
    if (kind != FileKind::Image && kind != FileKind::Movie && kind != FileKind::Flash)
        return {};
    // Other schemes are not read. Without a header an image gets no tag here and ends up as a
    // link, while a movie or Flash file still gets its tag, without a size.
    const bool readable = url.scheme() == u"http" || url.scheme() == u"https";
    const std::optional<QByteArray> head = readable ? readRemoteHeader(url, window) : std::nullopt;
    switch (kind) {
    case FileKind::Image:
        if (const auto size = head ? MediaDimensions::imageSizeOfData(*head) : std::nullopt)
            return HTMLTagText::imageTag(link, *size, xhtml);
        return {};
    case FileKind::Movie:
        return HTMLTagText::movieTag(link,
                                     head ? MediaDimensions::movieSizeOfData(*head) : std::nullopt);
    // Just Flash can arrive here, as the check at the top turned the other kinds away.
    default:
        return HTMLTagText::flashTag(link, head ? MediaDimensions::flashSize(*head) : std::nullopt);
    }
}

// Encodes the image in memory. An empty array means the writer failed, for instance because Qt has
// no TIFF plugin, and insertImage then inserts nothing.
QByteArray tiffData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

bool Vx5Document::isInHTMLHead()
{
    // The hook may be unset, and then the answer is no. It is handed the document but no position,
    // so a caller asking about a certain place moves the caret there first, as insertHTMLTagOfURL
    // does.
    const auto &isInElement = Vx5DocumentHooks::shared().htmlIsInElement;
    return !isCSS() && isInElement && isInElement(this, QStringLiteral("head"));
}

// Tries the forms from the most specific to the plainest: CSS text, a head link for style sheets
// and icons, a media tag, a script tag, a general head link, and last an anchor. An empty text
// passes the choice on to the next form.
void Vx5Document::insertHTMLTagOfURL(const QUrl &url, qsizetype index, const QString &title)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view)
        return;
    // Read before the caret moves to the drop point, because the anchor case below needs to know
    // what the user had selected.
    const Range selection = selectedRange();
    index = std::clamp<qsizetype>(index, 0, m_textStorage->length());
    const bool local = url.isLocalFile();
    // An untitled document has no folder to be relative to, so a local file is then linked by its
    // full encoded URL.
    const QString folder = isUntitled() ? QString() : QFileInfo(m_documentName).absolutePath();
    const QString link = local && !folder.isEmpty()
                             ? HTMLTagText::relativeLink(url.toLocalFile(), folder)
                             : url.toString(QUrl::FullyEncoded);
    // Placing the caret first makes the head test below speak of the drop point and not of the old
    // selection.
    setSelectedRange(Range{index, 0}, false);
    const bool inHead = isInHTMLHead();
    const bool xhtml = isXHTML();
    const FileKind kind = HTMLTagText::kindOfExtension(QFileInfo(url.path()).suffix());

    QString text;
    Range target{index, 0};
    bool editTag = false;
    if (isCSS()) {
        text = HTMLTagText::cssText(link, kind);
    } else if (inHead && (kind == FileKind::StyleSheet || kind == FileKind::Icon)) {
        text = HTMLTagText::headLink(link, kind, xhtml);
    } else {
        if (local)
            text = tagForLocalMedia(kind, url.toLocalFile(), link, xhtml);
        else {
            // The read runs the event loop: the document or its view may close meanwhile.
            const QPointer<Vx5Document> self = this;
            const QPointer<Vx5TextView> readingView = view;
            text = tagForRemoteMedia(kind, url, link, xhtml, windowWidget());
            if (!self || !readingView)
                return;
        }
        if (text.isEmpty() && kind == FileKind::Script)
            text = HTMLTagText::scriptTag(link);
        if (text.isEmpty() && inHead) {
            // A file of no special kind gets a general link in the head. The flag has the tag
            // opened for editing once it is in the text.
            text = HTMLTagText::headLink(link, FileKind::Other, xhtml);
            editTag = true;
        }
        if (text.isEmpty()) {
            // Both comparisons are strict, so a drop on the selection's edge counts as outside.
            // With the selection {10,5}, a drop at 11 to 14 wraps the selected text in the anchor,
            // while one at 10 or 15 inserts a new anchor there.
            if (selection.location < index && index < selection.end()) {
                target = selection;
                text = HTMLTagText::anchor(
                    link, m_textStorage->string().mid(selection.location, selection.length));
            } else {
                // The title is plain text and has to be escaped, whereas the selected text above
                // is HTML source already and goes in as it stands.
                text = HTMLTagText::anchor(link, HTMLTagText::escapedForHTML(title));
            }
        }
    }
    view->replaceCharacters(target, text);
    if (editTag) {
        if (const auto &editSelectedTag = Vx5DocumentHooks::shared().htmlEditSelectedTag) {
            // One past the insertion point puts the caret inside the new tag, just after its first
            // character, so the hook finds that tag. This has to follow the insertion.
            setSelectedRange(Range{index + 1, 0}, false);
            editSelectedTag(this);
        }
    }
}

void Vx5Document::insertHTMLTagOfURL(const QUrl &url, qsizetype index)
{
    insertHTMLTagOfURL(url, index, QString());
}

bool Vx5Document::insertImageAttachment(const QString &path, Range range)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file's own bytes become the attachment, so the picture is not encoded again and keeps
    // its format.
    return insertAttachment(platform::TextAttachment(QFileInfo(path).fileName(), file.readAll()),
                            range);
}

// The attachment character takes the attributes of the text before it.
bool Vx5Document::insertAttachment(const platform::TextAttachment &attachment, Range range)
{
    Vx5TextView *view = firstPaneTextView();
    if (!view)
        return false;
    // At location 0 there is no character before, so the clamp takes the attributes of the first
    // one. Empty text gives none, and the attachment attribute then stands alone.
    platform::Attributes attributes;
    if (m_textStorage->length() > 0)
        attributes = m_textStorage->attributesAt(
            std::clamp<qsizetype>(range.location - 1, 0, m_textStorage->length() - 1));
    attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
    return view->replaceCharacters(
        range,
        platform::AttributedString(QString(QChar(platform::AttachmentCharacter)), attributes));
}

// Gives the size at which an image fits the first pane, and sets oversized when it had to be
// fitted. Nothing is scaled here. Without a view, or with an empty size, the size comes back
// unchanged and oversized stays false.
QSizeF Vx5Document::imageInsertionSize(QSizeF size, bool *oversized) const
{
    *oversized = false;
    Vx5TextView *view = firstPaneTextView();
    if (!view || size.width() <= 0 || size.height() <= 0)
        return size;
    // In this window type the height is fitted first and the width check then works on the reduced
    // size. In a view 400 high with a width limit of 500, an image of 1200 by 800 becomes 600 by
    // 400 and then 500 by about 333.
    if (docWindowType() == 1 && size.height() >= view->viewport()->height()) {
        const qreal height = view->viewport()->height();
        size = QSizeF(size.width() * height / size.height(), height);
        *oversized = true;
    }
    const qreal limit =
        view->viewport()->width() - 2 * platform::TextContainer::DefaultLineFragmentPadding;
    // A very narrow view can make the limit zero or negative, and scaling by that would give a
    // useless size.
    if (size.width() > limit && limit > 0) {
        size = QSizeF(limit, size.height() * limit / size.width());
        *oversized = true;
    }
    return size;
}

bool Vx5Document::insertImage(const QImage &image, Range range, const QString &name)
{
    if (image.isNull())
        return false;
    bool oversized = false;
    const QSizeF size = imageInsertionSize(QSizeF(image.size()), &oversized);
    QImage inserted = image;
    // The proportions are already in the computed size, so the aspect ratio need not be kept a
    // second time. With the setting off, the image goes in with all its pixels.
    if (oversized && platform::UserDefaults::standard().boolForKey(settingskey::insertResizedImage))
        inserted = image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray tiff = tiffData(inserted);
    if (tiff.isEmpty())
        return false;
    return insertAttachment(platform::TextAttachment(name, tiff), range);
}

// An image that fits goes in as the file itself. One that is too large goes through insertImage
// and becomes TIFF data, so its name changes with it: photo.jpg is inserted as photo.tiff. False
// means the file could not be read as an image or the insertion failed.
bool Vx5Document::insertDroppedImageFile(const QString &path, qsizetype location)
{
    const QImage image(path);
    if (image.isNull())
        return false;
    bool oversized = false;
    imageInsertionSize(QSizeF(image.size()), &oversized);
    const Range at{std::clamp<qsizetype>(location, 0, m_textStorage->length()), 0};
    if (oversized)
        return insertImage(image, at, QFileInfo(path).completeBaseName() + QStringLiteral(".tiff"));
    return insertImageAttachment(path, at);
}
