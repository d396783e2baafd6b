// QuickDraw pictures: the bitmap opcodes (BitsRect, PackBitsRect, DirectBitsRect and their
// region forms, 1 to 32 bits a pixel) and wrapped JPEG are drawn into an image of the picture's
// frame. Drawing opcodes (lines, shapes, text) are stepped over, so a picture of those alone is
// a blank image of its frame's size. The bytes are untrusted: every size is checked.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

class PictDecoder
{
public:
    struct Outcome
    {
        QImage image;        // frame-sized; null when the bytes are no picture
        QRect frame;         // top-left as the picture gives it
        int bitmapCount = 0; // bitmaps and JPEGs drawn
        QString fault;       // why there is no image, or what was left out
    };

    // The picture may start at 0 (as kept in resources and RTF) or after a 512-byte file header.
    static Outcome decode(const QByteArray &bytes);
    // The frame alone (picture size word, then top, left, bottom, right).
    static std::optional<QRect> frameOf(const QByteArray &bytes);
    static bool isPicture(const QByteArray &bytes) { return frameOf(bytes).has_value(); }

    // Makes attachments holding QuickDraw pictures decodable; done once, at start-up.
    static bool registerWithAttachments();

    static constexpr int MaximumSide = 8192;
    static constexpr qint64 MaximumPixels = 1 << 24;
};
