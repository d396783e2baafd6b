/*
 * Collects pictures for a package, choosing for each a file name, a media type and the bytes to
 * store. Adding the same attachment again returns the name it already has. Two lists grow
 * together, so an index in the list of added attachments finds the stored picture at the same
 * index in the other.
 */
#include "fileio/rich/OfficePictures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace rich {

namespace {
// Reduces a name to its last path component without the final extension, then replaces unusual
// characters: "my photo.v2.png" gives "my_photo.v2", and ".png" gives "image".
QString safeBaseName(const QString &fileName)
{
    QString base = QFileInfo(fileName).completeBaseName();
    for (QChar &c : base)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    return base.isEmpty() ? QStringLiteral("image") : base;
}
} // namespace

QString OfficePictures::mediaTypeOf(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (e == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (e == QLatin1String("bmp"))
        return QStringLiteral("image/bmp");
    if (e == QLatin1String("tif") || e == QLatin1String("tiff"))
        return QStringLiteral("image/tiff");
    // The empty result is what makes add convert a picture to PNG.
    return {};
}

QString OfficePictures::add(const platform::TextAttachment &attachment)
{
    // Name and contents must both match, so different pictures with one name are stored
    // separately.
    for (qsizetype i = 0; i < m_added.size(); ++i)
        if (m_added.at(i).fileName() == attachment.fileName() &&
            m_added.at(i).contents() == attachment.contents())
            return m_pictures.at(i).fileName;
    if (attachment.isNull() || !attachment.isPicture())
        return {};
    Picture picture;
    QString extension = QFileInfo(attachment.fileName()).suffix().toLower();
    picture.mediaType = mediaTypeOf(extension);
    picture.contents = attachment.contents();
    if (picture.mediaType.isEmpty()) {
        // The buffer writes straight into picture.contents, so the original bytes are cleared
        // before the PNG is saved there.
        QBuffer buffer(&picture.contents);
        picture.contents.clear();
        buffer.open(QIODevice::WriteOnly);
        attachment.picture().save(&buffer, "PNG");
        extension = QStringLiteral("png");
        picture.mediaType = mediaTypeOf(extension);
    }
    const QString base = safeBaseName(attachment.fileName());
    picture.fileName = base + u'.' + extension;
    for (int n = 1;; ++n) {
        const bool taken = std::any_of(m_pictures.begin(), m_pictures.end(), [&](const Picture &p) {
            return p.fileName == picture.fileName;
        });
        if (!taken)
            break;
        // Counts up from the plain name: "a.png", then "a1.png", "a2.png". Chaining arg works
        // because safeBaseName has replaced every percent sign in base.
        picture.fileName = QStringLiteral("%1%2.%3").arg(base).arg(n).arg(extension);
    }
    // Both lists must be appended to together, or the lookup at the top returns the wrong name.
    m_pictures.append(picture);
    m_added.append(attachment);
    return picture.fileName;
}

} // namespace rich
