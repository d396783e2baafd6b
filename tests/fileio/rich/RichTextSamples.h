// Small values the rich-text tests build their texts from.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>

namespace samples {

inline QFont fontOf(const QString &family, double size, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamily(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A PNG of one colour.
inline QByteArray pngBytes(QColor color, QSize size = {8, 6})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace samples
