/*
 * Holds a file or picture embedded in text, in two shared layers: Data has the name and shown
 * size, and the payload below it has the bytes and the decoded picture. Resizing a copy splits
 * only the upper layer. Decoding waits until picture() is first called, and tries Qt's readers
 * before the registered decoders.
 */
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QMutex>

#include <optional>

namespace platform {

// The bytes and their picture, shared by copies that differ only in the size they are shown at.
struct AttachmentPayload
{
    QByteArray contents;
    // Unset means not tried yet; a null image means decoding failed. Mutable so that picture() can
    // fill it through a const payload.
    mutable std::optional<QImage> picture;
};

struct TextAttachment::Data
{
    QString fileName;
    std::shared_ptr<const AttachmentPayload> payload;
    QSizeF shownSize;
};

namespace {
QMutex decodersMutex;
QList<TextAttachment::PictureDecoder> &pictureDecoders()
{
    static QList<TextAttachment::PictureDecoder> decoders;
    return decoders;
}

QImage decodePicture(const QByteArray &contents, const QString &name)
{
    QBuffer buffer;
    buffer.setData(contents);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A picture claiming a huge size is not decoded: its pixels would not fit in memory.
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > 1 << 28)
        return {};
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // The lock stays held while decoders run, so a decoder must not call addPictureDecoder():
    // QMutex is not recursive by default.
    QMutexLocker lock(&decodersMutex);
    for (const TextAttachment::PictureDecoder &decoder : pictureDecoders()) {
        image = decoder(contents, name);
        if (!image.isNull())
            break;
    }
    return image;
}
} // namespace

TextAttachment::TextAttachment(const QString &fileName, const QByteArray &contents,
                               QSizeF shownSize)
    : d(std::make_shared<Data>(
          Data{fileName, std::make_shared<AttachmentPayload>(AttachmentPayload{contents, {}}),
               shownSize}))
{
}

QString TextAttachment::fileName() const
{
    return d ? d->fileName : QString();
}
QByteArray TextAttachment::contents() const
{
    return d ? d->payload->contents : QByteArray();
}
QSizeF TextAttachment::shownSize() const
{
    return d ? d->shownSize : QSizeF();
}

void TextAttachment::setShownSize(QSizeF size)
{
    // Copy on write: a shared Data is duplicated before the change, so other copies keep their
    // size, while the payload pointer still leads to the same bytes and picture.
    if (!d)
        d = std::make_shared<Data>(Data{{}, std::make_shared<AttachmentPayload>(), {}});
    else if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
    d->shownSize = size;
}

QImage TextAttachment::picture() const
{
    if (!d)
        return {};
    const AttachmentPayload &payload = *d->payload;
    // A failed decode is kept too, so a decoder added later does not affect this payload.
    if (!payload.picture)
        payload.picture = decodePicture(payload.contents, d->fileName);
    return *payload.picture;
}

bool TextAttachment::operator==(const TextAttachment &other) const
{
    // Also covers two null attachments.
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    // Comparing payload pointers first spares resized copies a comparison of all their bytes.
    return d->fileName == other.d->fileName && d->shownSize == other.d->shownSize &&
           (d->payload == other.d->payload || d->payload->contents == other.d->payload->contents);
}

void TextAttachment::addPictureDecoder(PictureDecoder decoder)
{
    QMutexLocker lock(&decodersMutex);
    pictureDecoders().append(std::move(decoder));
}

} // namespace platform
