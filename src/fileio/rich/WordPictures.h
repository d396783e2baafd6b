// The pictures of a Word 97–2003 document set in the text (the 0x01 character with its
// picture location): each points into the data stream at a picture header followed by the
// drawing records that hold the picture's bytes (PNG, JPEG, TIFF or a bitmap).
#pragma once

#include "fileio/rich/WordBytes.h"
#include "platform/text/RichTextAttributes.h"

#include <optional>

namespace rich::word {

class WordPictures
{
public:
    // The picture whose header begins at offset of the data stream; nullopt when there is
    // none or it is in a format the text cannot show (metafiles). number names the file.
    static std::optional<platform::TextAttachment> pictureAt(QByteArrayView data, quint32 offset,
                                                             int number);

private:
    struct Blip
    {
        QByteArray bytes;
        QString extension;
    };
    static std::optional<Blip> findBlip(const ByteView &records);
    static std::optional<Blip> blipOf(const ByteView &record);
    static QByteArray bitmapFile(QByteArrayView dib);
};

} // namespace rich::word
