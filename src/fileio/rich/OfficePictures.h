// The pictures of a text gathered for an office package: each gets its own safe file name (one
// path component, unique in the package) and a format the package declares; pictures in a
// format other readers may not know are stored as PNG.
#pragma once

#include "platform/text/RichTextAttributes.h"

#include <QList>
#include <QString>

namespace rich {

class OfficePictures
{
public:
    struct Picture
    {
        QString fileName;
        QString mediaType; // "image/png" …
        QByteArray contents;
    };

    // The file name the picture is stored under; empty when it is no picture.
    QString add(const platform::TextAttachment &attachment);
    const QList<Picture> &pictures() const { return m_pictures; }
    // Media type of a known picture extension ("png" → "image/png"); empty for others.
    static QString mediaTypeOf(const QString &extension);

private:
    QList<Picture> m_pictures;
    QList<platform::TextAttachment> m_added;
};

} // namespace rich
